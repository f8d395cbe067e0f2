#include "platform/StartUpProgress.h"

void StartUpProgress::report(int /*done*/, int /*total*/, const char* /*next*/) {}
