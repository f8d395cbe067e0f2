#pragma once
// Made-up touch controls for the game's touch seam: a test sets what the fingers hold between frames.
#include "base/Input.h"
#include "platform/Touch.h"

struct FakeTouch {
    FakeTouch() {
        reset();
        touchReader = [](TouchState* out) {
            *out = fingers();
            return true;
        };
    }
    ~FakeTouch() {
        reset();
        touchReader = Touch::read;
    }
    /// Nothing held, on a device with touch.
    static void reset() {
        fingers() = TouchState{};
        fingers().present = true;
    }
    static TouchState& fingers() {
        static TouchState touch;
        return touch;
    }
};
