#pragma once
// Holds keys for the game's key seam: a test presses and releases keys between frames.
#include <GLFW/glfw3.h>

#include <set>

#include "base/Input.h"

struct HeldKeys {
    HeldKeys() {
        keys().clear();
        keyReader = [](GLFWwindow*, int key) { return keys().count(key) ? GLFW_PRESS : GLFW_RELEASE; };
    }
    ~HeldKeys() {
        keys().clear();
        keyReader = glfwGetKey;
    }
    void press(int key) { keys().insert(key); }
    void release(int key) { keys().erase(key); }
    void releaseAll() { keys().clear(); }

    static std::set<int>& keys() {
        static std::set<int> held;
        return held;
    }
};
