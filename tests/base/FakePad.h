#pragma once
// A made-up gamepad for the game's gamepad seam: a test sets its buttons and axes between frames. Unplugged, it
// still hands out what it holds but says there is no pad, so a reader that ignores "no pad" is caught.
#include "base/Input.h"
#include "platform/Gamepad.h"

struct FakePad {
    FakePad() {
        reset();
        gamepadReader = [](PadState* out) {
            *out = pad();
            return connected();
        };
    }
    ~FakePad() {
        reset();
        gamepadReader = Gamepad::readFirst;
    }
    static void reset() {
        pad() = PadState{};
        connected() = true;
    }
    static PadState& pad() {
        static PadState state;
        return state;
    }
    static bool& connected() {
        static bool plugged = true;
        return plugged;
    }
};
