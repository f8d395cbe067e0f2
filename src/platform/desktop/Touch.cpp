#include "platform/Touch.h"

// A desktop window has no on-screen controls.
bool Touch::read(TouchState* /*touch*/) { return false; }
