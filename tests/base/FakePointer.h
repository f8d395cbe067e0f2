#pragma once
// A made-up free pointer for the game's pointer seam: a test moves it and holds its button between frames.
#include "base/Input.h"
#include "platform/Mouse.h"

struct FakePointer {
    FakePointer() {
        reset();
        pointerReader = [](PointerState* out) {
            *out = pointer();
            return true;
        };
    }
    ~FakePointer() {
        reset();
        pointerReader = Mouse::pointer;
    }
    static void reset() { pointer() = PointerState{}; }
    static PointerState& pointer() {
        static PointerState state;
        return state;
    }
};
