#pragma once
// The first connected gamepad that the window library's mapping database knows, in the standard layout.
#include "platform/Keys.h"

class Gamepad {
public:
    /// Fills `pad` and returns true, or returns false when there is no window yet or no gamepad.
    static bool readFirst(PadState* pad);
};
