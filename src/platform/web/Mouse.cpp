#include "platform/Mouse.h"

#include "platform/Window.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>

// The browser cannot move the cursor: glfwSetCursorPos does nothing there, and the position GLFW reports is the
// page's (while the pointer is locked to the canvas, the sum of the mouse's movements). So the captured cursor's
// distance is measured against where it stood at the last recentre, and only while the pointer is locked (a
// click on the canvas locks it): an unlocked cursor is the player's, to move over the page.

namespace {
double originX = 0.0, originY = 0.0;

bool locked() { return EM_ASM_INT({ return document.pointerLockElement === Module['canvas'] ? 1 : 0; }) == 1; }
}  // namespace

void (*Mouse::onWheel)(double yOffset) = nullptr;

void Mouse::cursor(double* x, double* y) {
    *x = *y = 0.0;
    Window* window = Window::current();
    if (!window) return;
    double nowX = 0.0, nowY = 0.0;
    glfwGetCursorPos(window->nativeHandle(), &nowX, &nowY);
    if (!locked()) {
        // Moves over the page before the lock are not the camera's.
        originX = nowX;
        originY = nowY;
        return;
    }
    *x = nowX - originX;
    *y = nowY - originY;
}

void Mouse::recentre() {
    if (Window* window = Window::current()) glfwGetCursorPos(window->nativeHandle(), &originX, &originY);
}

void Mouse::wheel(double yOffset) {
    if (onWheel) onWheel(yOffset);
}
