#include "base/FrameInput.h"

#include <algorithm>
#include <cmath>

#include "base/Bindings.h"
#include "base/Input.h"

namespace {

/// How far a stick must lean before it holds a direction: half way, so a stick resting a little off centre
/// never drives, and a diagonal still holds both of its directions.
constexpr float StickHoldThreshold = 0.5f;
/// Below this a resting right stick's drift would turn the free camera slowly on its own.
constexpr float LookDeadZone = 0.15f;

float outsideDeadZone(float value) { return std::fabs(value) < LookDeadZone ? 0.0f : value; }

/// The stronger of two leanings, keeping its sign.
float stronger(float a, float b) { return std::fabs(a) >= std::fabs(b) ? a : b; }

}  // namespace

FrameInput& FrameInput::current() {
    static FrameInput input;
    return input;
}

void FrameInput::clear() { *this = FrameInput(); }

void FrameInput::sample() { sample(Bindings::current()); }

int FrameInput::firstKeyPressed() const {
    for (int code = 0; code < Bindings::KeyCodeCount; ++code)
        if (keysNow[code] && !keysBefore[code]) return code;
    return -1;
}

int FrameInput::firstButtonPressed() const {
    for (int button = 0; button < Bindings::ButtonCount; ++button)
        if (buttonsNow[button] && !buttonsBefore[button]) return button;
    return -1;
}

bool FrameInput::heldBy(const Bindings::Sources& sources, bool padThere, const PadState& pad) const {
    const bool key = std::any_of(sources.keys.begin(), sources.keys.end(), [this](int code) {
        return code >= 0 && code < Bindings::KeyCodeCount && keysNow[code];
    });
    if (key || !padThere) return key;
    return std::any_of(sources.buttons.begin(), sources.buttons.end(),
                       [&pad](int button) { return pad.buttons[button]; }) ||
           std::any_of(sources.axes.begin(), sources.axes.end(), [&pad](const Bindings::AxisHold& hold) {
               return pad.axes[hold.axis] * hold.towards >= StickHoldThreshold;
           });
}

void FrameInput::sample(const Bindings& bindings) {
    before = now;
    now.fill(false);
    movesBefore = movesNow;
    keysBefore = keysNow;
    buttonsBefore = buttonsNow;

    PadState pad;
    const bool padThere = gamepadReader(&pad);
    TouchState fingers;
    const bool touchThere = touchReader(&fingers);
    PointerState mouse;
    const bool mouseThere = pointerReader(&mouse);

    // Each key is asked once a snapshot; the actions read what it said.
    for (int code = 0; code < Bindings::KeyCodeCount; ++code) keysNow[code] = keyReader(code);
    buttonsNow.reset();
    if (padThere)
        for (int button = 0; button < Bindings::ButtonCount; ++button) buttonsNow[button] = pad.buttons[button];
    for (int i = 0; i < ScreenMoveCount; ++i)
        movesNow[i] = heldBy(Bindings::screenMove(static_cast<ScreenMove>(i)), padThere, pad);

    // A tap on the picture is a click where it landed; otherwise the free pointer's button coming down is one.
    const bool wasDown = pointerDown;
    pointerDown = mouseThere && mouse.down;
    pointer = mouseThere;
    click = pointerDown && !wasDown;
    if (mouseThere) {
        pointAt[0] = mouse.x;
        pointAt[1] = mouse.y;
    }
    if (touchThere && fingers.tapped && fingers.tapX >= 0.0f && fingers.tapY >= 0.0f) {
        pointer = true;
        click = true;
        pointAt[0] = fingers.tapX;
        pointAt[1] = fingers.tapY;
    }

    for (int i = 0; i < ActionCount; ++i) {
        now[i] = heldBy(bindings.of(static_cast<Action>(i)), padThere, pad);
    }

    // The on-screen stick leans like the pad's left stick; its buttons are fixed to their actions.
    float stickX = 0.0f, stickY = 0.0f;
    const Bindings::Sticks& sticks = bindings.sticks();
    if (padThere) {
        stickX = pad.axes[sticks.turnAxis];
        stickY = pad.axes[sticks.driveAxis];
    }
    touch = touchThere && fingers.present;
    tap = touchThere && fingers.tapped;
    upright = touchThere && fingers.portrait;
    if (touchThere) {
        stickX = stronger(stickX, fingers.stickX);
        stickY = stronger(stickY, fingers.stickY);
        auto hold = [this](Action action, bool held) { now[indexOf(action)] = now[indexOf(action)] || held; };
        hold(Action::DriveForward, fingers.stickY <= -StickHoldThreshold);
        hold(Action::DriveBack, fingers.stickY >= StickHoldThreshold);
        hold(Action::TurnLeft, fingers.stickX <= -StickHoldThreshold);
        hold(Action::TurnRight, fingers.stickX >= StickHoldThreshold);
        hold(Action::Jump, fingers.jump);
        hold(Action::SwitchVehicle, fingers.switchVehicle);
        hold(Action::Pause, fingers.pause);
        hold(Action::Help, fingers.help);
    }

    auto whole = [this](Action plus, Action minus) {
        return (held(plus) ? 1.0f : 0.0f) - (held(minus) ? 1.0f : 0.0f);
    };
    driveAmount = std::clamp(stronger(whole(Action::DriveForward, Action::DriveBack), -stickY), -1.0f, 1.0f);
    turnAmount = std::clamp(stronger(whole(Action::TurnLeft, Action::TurnRight), -stickX), -1.0f, 1.0f);

    look[0] = padThere ? outsideDeadZone(pad.axes[sticks.lookXAxis]) : 0.0f;
    look[1] = padThere ? outsideDeadZone(pad.axes[sticks.lookYAxis]) : 0.0f;
}
