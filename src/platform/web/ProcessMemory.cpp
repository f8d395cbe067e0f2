#include "platform/ProcessMemory.h"

#include <emscripten/heap.h>

// A page cannot see its process; the WebAssembly memory, which only grows, is what the game has asked for.
long ProcessMemory::residentKiB() { return static_cast<long>(emscripten_get_heap_size() / 1024); }

// The memory never shrinks, so what it holds now is its peak.
long ProcessMemory::peakKiB() { return residentKiB(); }
