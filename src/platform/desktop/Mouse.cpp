#include "platform/Mouse.h"

#include "platform/Window.h"

#include <GLFW/glfw3.h>

void Mouse::cursor(double* x, double* y) {
    *x = *y = 0.0;
    if (Window* window = Window::current()) glfwGetCursorPos(window->nativeHandle(), x, y);
}

void Mouse::recentre() {
    if (Window* window = Window::current()) glfwSetCursorPos(window->nativeHandle(), 0.0, 0.0);
}

// The window captured its cursor when it opened (Window::open) and keeps it: the follow camera never reads it.
void Mouse::wantCapture(bool /*wanted*/) {}
