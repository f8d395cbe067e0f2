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

void Mouse::freePointer(bool freed) {
    Window* window = Window::current();
    if (!window) return;
    GLFWwindow* handle = window->nativeHandle();
    // A click shorter than a frame still counts at the next look: the button then reads held once more.
    glfwSetInputMode(handle, GLFW_STICKY_MOUSE_BUTTONS, freed ? GLFW_TRUE : GLFW_FALSE);
    glfwSetInputMode(handle, GLFW_CURSOR, freed ? GLFW_CURSOR_NORMAL : GLFW_CURSOR_DISABLED);
    // Captured again, the cursor starts from 0, 0, as the free camera expects.
    if (!freed) glfwSetCursorPos(handle, 0.0, 0.0);
}

bool Mouse::pointer(PointerState* pointer) {
    Window* window = Window::current();
    if (!window) return false;
    GLFWwindow* handle = window->nativeHandle();
    if (glfwGetInputMode(handle, GLFW_CURSOR) != GLFW_CURSOR_NORMAL) return false;
    int width = 0, height = 0;
    glfwGetWindowSize(handle, &width, &height);
    if (width < 1 || height < 1) return false;
    double x = 0.0, y = 0.0;
    glfwGetCursorPos(handle, &x, &y);
    pointer->x = static_cast<float>(x / width);
    pointer->y = static_cast<float>(y / height);
    pointer->down = glfwGetMouseButton(handle, GLFW_MOUSE_BUTTON_LEFT) == GLFW_PRESS;
    return true;
}
