#pragma once
// Holds keys for the game's key seam: a test presses and releases keys between frames.
#include <set>

#include "base/Input.h"
#include "platform/Keyboard.h"

struct HeldKeys {
    HeldKeys() {
        keys().clear();
        keyReader = [](int key) { return keys().count(key) > 0; };
    }
    ~HeldKeys() {
        keys().clear();
        keyReader = Keyboard::down;
    }
    void press(int key) { keys().insert(key); }
    void release(int key) { keys().erase(key); }
    void releaseAll() { keys().clear(); }

    static std::set<int>& keys() {
        static std::set<int> held;
        return held;
    }
};
