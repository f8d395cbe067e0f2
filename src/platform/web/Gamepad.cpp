#include "platform/Gamepad.h"

#include <emscripten/html5.h>

#include <cstring>

namespace {
// The browser's standard mapping numbers the buttons in its own order; each of ours, by position.
constexpr int StandardButtonOf[pad::ButtonCount] = {
    0,   // South
    1,   // East
    2,   // West
    3,   // North
    4,   // LeftShoulder
    5,   // RightShoulder
    8,   // Back
    9,   // Start
    16,  // Guide
    10,  // LeftThumb
    11,  // RightThumb
    12,  // DpadUp
    15,  // DpadRight
    13,  // DpadDown
    14,  // DpadLeft
};
constexpr int StandardLeftTrigger = 6;
constexpr int StandardRightTrigger = 7;
}  // namespace

bool Gamepad::readFirst(PadState* pad) {
    // Fails until the page has seen a gamepad at all (the browser hides them until a button is pressed).
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return false;
    const int count = emscripten_get_num_gamepads();
    for (int index = 0; index < count; ++index) {
        EmscriptenGamepadEvent read;
        if (emscripten_get_gamepad_status(index, &read) != EMSCRIPTEN_RESULT_SUCCESS || !read.connected) continue;
        // Only the standard mapping says which button sits where.
        if (std::strcmp(read.mapping, "standard") != 0) continue;
        for (int b = 0; b < pad::ButtonCount; ++b)
            pad->buttons[b] = StandardButtonOf[b] < read.numButtons && read.digitalButton[StandardButtonOf[b]];
        for (int a = pad::LeftX; a <= pad::RightY; ++a) pad->axes[a] = a < read.numAxes ? static_cast<float>(read.axis[a]) : 0.0f;
        // The browser's triggers are buttons from 0 to 1; the game's axes run from -1 (released) to 1.
        auto trigger = [&](int button) {
            return button < read.numButtons ? static_cast<float>(read.analogButton[button]) * 2.0f - 1.0f : -1.0f;
        };
        pad->axes[pad::LeftTrigger] = trigger(StandardLeftTrigger);
        pad->axes[pad::RightTrigger] = trigger(StandardRightTrigger);
        return true;
    }
    return false;
}
