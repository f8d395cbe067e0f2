#include "base/Input.h"

#include <GLFW/glfw3.h>

#include <cmath>

namespace {

/// How far a stick must lean before it counts as a held direction key: half way, so a stick resting a little
/// off centre never drives, and a diagonal still holds both of its keys.
constexpr float StickKeyThreshold = 0.5f;
/// Below this a resting right stick's drift would turn the free camera slowly on its own.
constexpr float LookDeadZone = 0.15f;

/// A gamepad control standing in for one key: a button, a stick direction, or both.
struct GamepadBinding {
    int key;
    int button;     ///< -1 for none
    int axis;       ///< -1 for none
    float towards;  ///< the axis' sign that holds the key
};

constexpr GamepadBinding Bindings[] = {
    {GLFW_KEY_W, GLFW_GAMEPAD_BUTTON_DPAD_UP, GLFW_GAMEPAD_AXIS_LEFT_Y, -1.0f},
    {GLFW_KEY_S, GLFW_GAMEPAD_BUTTON_DPAD_DOWN, GLFW_GAMEPAD_AXIS_LEFT_Y, 1.0f},
    {GLFW_KEY_A, GLFW_GAMEPAD_BUTTON_DPAD_LEFT, GLFW_GAMEPAD_AXIS_LEFT_X, -1.0f},
    {GLFW_KEY_D, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT, GLFW_GAMEPAD_AXIS_LEFT_X, 1.0f},
    {GLFW_KEY_SPACE, GLFW_GAMEPAD_BUTTON_A, -1, 0.0f},
    {GLFW_KEY_R, GLFW_GAMEPAD_BUTTON_X, -1, 0.0f},
    {GLFW_KEY_ENTER, GLFW_GAMEPAD_BUTTON_START, -1, 0.0f},
    {GLFW_KEY_F1, GLFW_GAMEPAD_BUTTON_BACK, -1, 0.0f},
    // Without these the free camera, which the right stick steers, could not be reached from the pad.
    {GLFW_KEY_1, GLFW_GAMEPAD_BUTTON_LEFT_BUMPER, -1, 0.0f},
    {GLFW_KEY_2, GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER, -1, 0.0f},
};

bool gamepadHolds(const GLFWgamepadstate& pad, int key) {
    for (const GamepadBinding& binding : Bindings) {
        if (binding.key != key) continue;
        if (binding.button >= 0 && pad.buttons[binding.button] == GLFW_PRESS) return true;
        if (binding.axis >= 0 && pad.axes[binding.axis] * binding.towards >= StickKeyThreshold) return true;
    }
    return false;
}

float outsideDeadZone(float value) { return std::fabs(value) < LookDeadZone ? 0.0f : value; }

}  // namespace

KeyReader keyReader = glfwGetKey;
GamepadReader gamepadReader = readFirstGamepad;

bool readFirstGamepad(GLFWwindow* window, GLFWgamepadstate* pad) {
    if (!window) return false;
    for (int joystick = GLFW_JOYSTICK_1; joystick <= GLFW_JOYSTICK_LAST; ++joystick)
        if (glfwJoystickIsGamepad(joystick) && glfwGetGamepadState(joystick, pad)) return true;
    return false;
}

int pollKey(GLFWwindow* window, int key) {
    if (keyReader(window, key) == GLFW_PRESS) return GLFW_PRESS;
    GLFWgamepadstate pad;
    return gamepadReader(window, &pad) && gamepadHolds(pad, key) ? GLFW_PRESS : GLFW_RELEASE;
}

void pollLookStick(GLFWwindow* window, float* x, float* y) {
    *x = *y = 0.0f;
    GLFWgamepadstate pad;
    if (!gamepadReader(window, &pad)) return;
    *x = outsideDeadZone(pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_X]);
    *y = outsideDeadZone(pad.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y]);
}
