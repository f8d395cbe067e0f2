#include "platform/Window.h"

#include "platform/Keyboard.h"

#include <GLFW/glfw3.h>

#include <cstdio>

// What the desktop and the browser window share: both are GLFW's, so closing, the keys and the error lines
// go the same way. How the window opens, swaps, polls, sizes itself and learns of a lost focus differs
// (desktop/Window.cpp, web/Window.cpp).

namespace {
Window* opened = nullptr;  ///< not owned: whoever opened it
}  // namespace

Window::~Window() {
    if (!handle) return;
    // Only the window: other windows of the process (a test's hidden context) live on with the library.
    glfwDestroyWindow(handle);
    handle = nullptr;
    if (opened == this) opened = nullptr;
}

void Window::endPlatform() { glfwTerminate(); }

void Window::becomeCurrent() {
    opened = this;
    glfwMakeContextCurrent(handle);
    glfwSetKeyCallback(handle, keyCallback);
    glfwSetScrollCallback(handle, scrollCallback);
    Keyboard::forget();
}

bool Window::shouldClose() const { return glfwWindowShouldClose(handle) == GLFW_TRUE; }

void Window::requestClose() { glfwSetWindowShouldClose(handle, GLFW_TRUE); }

void Window::cancelClose() { glfwSetWindowShouldClose(handle, GLFW_FALSE); }

bool Window::takeRedrawRequest() {
    const bool requested = redrawRequested;
    redrawRequested = false;
    return requested;
}

Window* Window::current() { return opened; }

void Window::errorCallback(int /*error*/, const char* description) { std::fputs(description, stderr); }

void Window::keyCallback(GLFWwindow* /*window*/, int key, int /*scancode*/, int action, int /*mods*/) {
    if (action == GLFW_PRESS) Keyboard::press(key);
    if (action == GLFW_RELEASE) Keyboard::release(key);
}
