/*
 * Fills the pad state from the first joystick slot that GLFW can read as a gamepad. Buttons and
 * axes are copied index for index, which works only while both sides number them alike, so the
 * build checks that numbering.
 */
#include "platform/Gamepad.h"

#include "platform/Window.h"

#include <GLFW/glfw3.h>

static_assert(pad::South == GLFW_GAMEPAD_BUTTON_A && pad::West == GLFW_GAMEPAD_BUTTON_X &&
              pad::Back == GLFW_GAMEPAD_BUTTON_BACK && pad::Start == GLFW_GAMEPAD_BUTTON_START &&
              pad::LeftShoulder == GLFW_GAMEPAD_BUTTON_LEFT_BUMPER &&
              pad::RightShoulder == GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER && pad::DpadUp == GLFW_GAMEPAD_BUTTON_DPAD_UP &&
              pad::DpadLeft == GLFW_GAMEPAD_BUTTON_DPAD_LEFT && pad::ButtonCount == GLFW_GAMEPAD_BUTTON_LAST + 1);
static_assert(pad::LeftX == GLFW_GAMEPAD_AXIS_LEFT_X && pad::RightY == GLFW_GAMEPAD_AXIS_RIGHT_Y &&
              pad::AxisCount == GLFW_GAMEPAD_AXIS_LAST + 1);

bool Gamepad::readFirst(PadState* pad) {
    // Before the window exists the window library is not up and must not be asked.
    if (!Window::current()) return false;
    for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick) {
        GLFWgamepadstate read;
        // A joystick without a gamepad mapping, or one unplugged between the two calls, is passed
        // over for the next slot.
        if (!glfwJoystickIsGamepad(joystick) || !glfwGetGamepadState(joystick, &read)) continue;
        for (int b = 0; b < pad::ButtonCount; ++b) pad->buttons[b] = read.buttons[b] == GLFW_PRESS;
        for (int a = 0; a < pad::AxisCount; ++a) pad->axes[a] = read.axes[a];
        return true;
    }
    // No slot gave a state: `pad` still holds what the caller had in it.
    return false;
}
