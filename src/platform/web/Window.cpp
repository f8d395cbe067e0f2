#include "platform/Window.h"

#include "platform/GL.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"

#include <GLFW/glfw3.h>
#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>

// The page's canvas through Emscripten's GLFW, with a WebGL 2 context. What differs from the desktop: there is
// no loader to initialise, the browser paces frames itself (no swap interval, no waiting for events, which
// would block the page), the cursor is captured by a click on the canvas (a browser grants pointer lock only
// to a user gesture) and only while the free camera looks with it, and the drawable is the canvas's drawing
// buffer, whose size the page sets to follow the browser's window (the game follows it in turn). The focus the game cares about is the page's: the tab
// hidden or the page left counts as a lost focus, and the canvas keeps its last picture by itself, so nothing
// ever asks for a redraw.

bool Window::open(const char* title, int width, int height, bool fullscreen, int /*refreshRate*/) {
    glfwSetErrorCallback(errorCallback);
    if (!glfwInit()) return false;

    // WebGL 2 is the only context asked for: the page was linked without WebGL 1.
    glfwWindowHint(GLFW_CLIENT_API, GLFW_OPENGL_ES_API);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 0);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);

    // Full screen needs a user gesture too: the page's own button asks for it, not the start-up.
    (void)fullscreen;
    handle = glfwCreateWindow(width, height, title, nullptr, nullptr);
    if (!handle) {
        // GLFW says nothing here; the page tells the player in its own words.
        std::fputs("Tonalwayfarer: the browser gave no WebGL 2 context\n", stderr);
        glfwTerminate();
        return false;
    }
    becomeCurrent();
    glGetError();

    // Pointer lock only at a click on the canvas: the browser refuses it outside a gesture, and the request
    // GLFW makes at once for a disabled cursor would leave an uncaught refusal on the console. Only while the
    // game wants the pointer (Mouse::wantCapture): a locked pointer clicks nothing but the canvas, so a lock the
    // follow camera has no use for would keep the page's buttons out of reach.
    EM_ASM({
        var canvas = Module['canvas'];
        canvas.addEventListener('click', function() {
            if (!Module['pointerWanted']) return;
            var request = canvas.requestPointerLock();
            if (request && request.catch) request.catch(function() {});
        });
        // Kept until the game takes it: a tab hidden and shown again between two iterations still counts.
        Module['tonalFocusLost'] = false;
        var lose = function() { Module['tonalFocusLost'] = true; };
        window.addEventListener('blur', lose);
        document.addEventListener('visibilitychange', function() {
            if (document.hidden) lose();
        });
        // GLFW gave the canvas the size asked for; the page sizes it to its window again (Module.fitCanvas).
        if (Module['fitCanvas']) Module['fitCanvas']();
    });
    return true;
}

// The browser shows the drawing buffer when the iteration returns.
void Window::swapBuffers() {}

void Window::pollEvents() {
    // Events arrive between iterations, as the page delivers them; the keyboard only forgets last frame's taps.
    Keyboard::beginPoll();
}

void Window::waitEvents(double /*seconds*/) { Keyboard::beginPoll(); }

bool Window::focused() const { return EM_ASM_INT({ return document.hasFocus() ? 1 : 0; }) == 1; }

bool Window::takeFocusLoss() {
    return EM_ASM_INT({
        var lost = Module['tonalFocusLost'] ? 1 : 0;
        Module['tonalFocusLost'] = false;
        return lost;
    }) == 1;
}

void Window::drawableSize(int* width, int* height) const {
    // GLFW's framebuffer size stays the one asked for at creation: the canvas itself says what is drawn.
    if (emscripten_get_canvas_element_size("#canvas", width, height) != EMSCRIPTEN_RESULT_SUCCESS)
        glfwGetFramebufferSize(handle, width, height);
}

// A page is not told the display's rate; its animation frames follow it, which the game does not count.
double Window::refreshSeconds() const { return 0.0; }

float Window::drawnPerLayoutPixel() const {
    // The canvas's drawing buffer over its size on the page: the device's pixel ratio, less the page's cap.
    const double ratio = EM_ASM_DOUBLE({
        var canvas = Module['canvas'];
        return canvas && canvas.clientWidth > 0 ? canvas.width / canvas.clientWidth : 1;
    });
    return ratio > 0.0 ? static_cast<float>(ratio) : 1.0f;
}

void Window::scrollCallback(GLFWwindow* /*window*/, double /*xOffset*/, double yOffset) {
    // Emscripten's GLFW hands on the wheel event's deltaY as it is: pixels, lines or pages by the browser's
    // choice, positive downwards. The desktop's offset is notches, positive upwards: one event, one notch.
    if (yOffset != 0.0) Mouse::wheel(yOffset > 0.0 ? -1.0 : 1.0);
}
