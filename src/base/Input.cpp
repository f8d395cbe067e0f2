#include "base/Input.h"

#include <cmath>

#include "platform/Gamepad.h"
#include "platform/Keyboard.h"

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
    {key::W, pad::DpadUp, pad::LeftY, -1.0f},
    {key::S, pad::DpadDown, pad::LeftY, 1.0f},
    {key::A, pad::DpadLeft, pad::LeftX, -1.0f},
    {key::D, pad::DpadRight, pad::LeftX, 1.0f},
    {key::Space, pad::South, -1, 0.0f},
    {key::R, pad::West, -1, 0.0f},
    {key::Enter, pad::Start, -1, 0.0f},
    // Start confirms the menu (and the game-won screen) as Enter, and pauses play as P.
    {key::P, pad::Start, -1, 0.0f},
    {key::F1, pad::Back, -1, 0.0f},
    // Without these the free camera, which the right stick steers, could not be reached from the pad.
    {key::Num1, pad::LeftShoulder, -1, 0.0f},
    {key::Num2, pad::RightShoulder, -1, 0.0f},
};

bool gamepadHolds(const PadState& state, int key) {
    for (const GamepadBinding& binding : Bindings) {
        if (binding.key != key) continue;
        if (binding.button >= 0 && state.buttons[binding.button]) return true;
        if (binding.axis >= 0 && state.axes[binding.axis] * binding.towards >= StickKeyThreshold) return true;
    }
    return false;
}

float outsideDeadZone(float value) { return std::fabs(value) < LookDeadZone ? 0.0f : value; }

}  // namespace

KeyReader keyReader = Keyboard::down;
GamepadReader gamepadReader = Gamepad::readFirst;

bool pollKey(int key) {
    if (keyReader(key)) return true;
    PadState state;
    return gamepadReader(&state) && gamepadHolds(state, key);
}

void pollLookStick(float* x, float* y) {
    *x = *y = 0.0f;
    PadState state;
    if (!gamepadReader(&state)) return;
    *x = outsideDeadZone(state.axes[pad::RightX]);
    *y = outsideDeadZone(state.axes[pad::RightY]);
}
