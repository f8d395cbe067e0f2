#include "platform/StartUpProgress.h"

void StartUpProgress::report(int /*done*/, int /*total*/, const char* /*next*/) {}

void StartUpProgress::took(const char* /*what*/, double /*seconds*/) {}

void StartUpProgress::loaded() {}
