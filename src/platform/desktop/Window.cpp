#include "platform/Window.h"

#include "platform/GL.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"

#include <GLFW/glfw3.h>

#include <cstdio>

// A desktop window: GLEW loads the entry points, the swap waits for the screen, the window manager tells of a
// lost focus and of a damaged picture, and the wheel comes in notches.

bool Window::open(const char* title, int width, int height, bool fullscreen, int refreshRate) {
    // Installed before glfwInit so that a failing initialisation is explained too.
    glfwSetErrorCallback(errorCallback);
    if (!glfwInit()) return false;

    // Only these hints: a 3.3 core request, which drivers answer with the newest compatible core context. Hints
    // outlive the window they were set for, so those another window of the process left (a test's hidden one)
    // go first; otherwise the game's window would open hidden, or with that window's context request.
    glfwDefaultWindowHints();
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_REFRESH_RATE, refreshRate);

    handle = glfwCreateWindow(width, height, title, fullscreen ? glfwGetPrimaryMonitor() : nullptr, nullptr);
    if (!handle) {
        glfwTerminate();
        return false;
    }
    becomeCurrent();
    glfwSwapInterval(1);
    glfwSetWindowFocusCallback(handle, focusCallback);
    glfwSetWindowRefreshCallback(handle, refreshCallback);

    // Core contexts need the experimental path, or GLEW leaves most entry points unloaded.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) std::fputs("Glew failed to initialize!\n", stderr);
    // GLEW's probing can leave an error flag behind; the first real check must not see it.
    glGetError();

    // A captured cursor has unbounded positions, which the free camera re-centres at 0, 0 itself.
    glfwSetInputMode(handle, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    return true;
}

void Window::swapBuffers() { glfwSwapBuffers(handle); }

void Window::pollEvents() {
    Keyboard::beginPoll();
    glfwPollEvents();
}

void Window::waitEvents(double seconds) {
    Keyboard::beginPoll();
    if (seconds > 0.0)
        glfwWaitEventsTimeout(seconds);
    else
        glfwPollEvents();
}

bool Window::focused() const { return glfwGetWindowAttrib(handle, GLFW_FOCUSED) == GLFW_TRUE; }

bool Window::takeFocusLoss() {
    // A loss already made good by the time the game asks is a flicker, not the player turning away: X servers
    // without a window manager take the focus away and give it back as a new window opens.
    const bool lost = focusLost && !focused();
    focusLost = false;
    return lost;
}

void Window::drawableSize(int* width, int* height) const { glfwGetFramebufferSize(handle, width, height); }

float Window::drawnPerLayoutPixel() const { return 1.0f; }

double Window::refreshSeconds() const {
    if (!handle) return 0.0;
    GLFWmonitor* monitor = glfwGetWindowMonitor(handle);
    if (!monitor) monitor = glfwGetPrimaryMonitor();
    const GLFWvidmode* mode = monitor ? glfwGetVideoMode(monitor) : nullptr;
    return mode && mode->refreshRate > 0 ? 1.0 / mode->refreshRate : 0.0;
}

void Window::scrollCallback(GLFWwindow* /*window*/, double /*xOffset*/, double yOffset) { Mouse::wheel(yOffset); }

void Window::focusCallback(GLFWwindow* window, int focused) {
    Window* open = current();
    if (open && open->handle == window && focused == GLFW_FALSE) open->focusLost = true;
}

void Window::refreshCallback(GLFWwindow* window) {
    Window* open = current();
    if (open && open->handle == window) open->redrawRequested = true;
}
