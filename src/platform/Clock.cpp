#include "platform/Clock.h"

#include <chrono>

namespace {
// A steady clock: a change of the wall-clock time must not throw the frame time forward or back.
const std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
bool held = false;
double heldSeconds = 0.0;
}  // namespace

double Clock::now() {
    if (held) return heldSeconds;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Clock::set(double seconds) {
    held = true;
    heldSeconds = seconds;
}

void Clock::useRealTime() { held = false; }
