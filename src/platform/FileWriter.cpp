#include "platform/FileWriter.h"

// Where the writes run differs (desktop/FileWriter.cpp: a thread of their own; web/FileWriter.cpp: after the
// swap); the test's hold on them is the same.
void (*FileWriter::beforeWrite)() = nullptr;
