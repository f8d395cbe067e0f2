#pragma once
// A made-up gamepad for the game's gamepad seam: a test sets its buttons and axes between frames.
#include <GLFW/glfw3.h>

#include "base/Input.h"

struct FakePad {
    FakePad() {
        reset();
        gamepadReader = [](GLFWwindow*, GLFWgamepadstate* out) {
            if (connected()) *out = pad();
            return connected();
        };
    }
    ~FakePad() {
        reset();
        gamepadReader = readFirstGamepad;
    }
    static void reset() {
        pad() = GLFWgamepadstate{};
        connected() = true;
    }
    static GLFWgamepadstate& pad() {
        static GLFWgamepadstate state;
        return state;
    }
    static bool& connected() {
        static bool plugged = true;
        return plugged;
    }
};
