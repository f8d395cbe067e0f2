#include "platform/Mouse.h"

// The wheel is the same on both platforms once the window has turned its event into notches; how the captured
// cursor is read differs (desktop/Mouse.cpp, web/Mouse.cpp).

void (*Mouse::onWheel)(double yOffset) = nullptr;

void Mouse::wheel(double yOffset) {
    if (onWheel) onWheel(yOffset);
}
