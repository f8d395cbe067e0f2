#pragma once
// One frame's input: every source (keyboard, gamepad, touch) read once, at the top of the loop's iteration, into
// the player's actions. The game reads only this snapshot, so everything in one frame sees the same input.
#include <array>
#include <bitset>

#include "base/Actions.h"
#include "platform/Keys.h"

class Bindings;

class FrameInput {
public:
    /// Reads every source once through the seams of base/Input.h, by `bindings`; the last snapshot becomes the
    /// one that pressed and released compare with.
    void sample(const Bindings& bindings);
    /// `sample` with the game's current table.
    void sample();
    /// Nothing held, nothing pressed (a new window, or a test's clean start).
    void clear();

    bool held(Action action) const { return now[indexOf(action)]; }
    /// Held now and not in the last snapshot.
    bool pressed(Action action) const { return now[indexOf(action)] && !before[indexOf(action)]; }
    /// Held in the last snapshot and not now.
    bool released(Action action) const { return !now[indexOf(action)] && before[indexOf(action)]; }

    /// The right stick, each axis in -1..1 (right and down positive, as the cursor moves), 0 inside its dead
    /// zone or without a gamepad.
    float lookX() const { return look[0]; }
    float lookY() const { return look[1]; }
    /// The analogue drive and turn, each in -1..1: forward and left positive. A key gives the whole way, a stick
    /// (the pad's or the one on screen) as far as it leans.
    float drive() const { return driveAmount; }
    float turn() const { return turnAmount; }

    /// The device has touch controls: the screens ask for a tap.
    bool touchPresent() const { return touch; }
    /// The picture itself was tapped, away from every control.
    bool tapped() const { return tap; }
    /// The screen stands upright (a phone held in portrait).
    bool portrait() const { return upright; }

    /// A key (a code of platform/Keys.h) held now and not in the last snapshot, whatever it is bound to: the
    /// screens that are moved through with fixed keys, and the options screen taking a new binding, read these.
    bool keyPressed(int code) const { return code >= 0 && code < key::Count && keysNow[code] && !keysBefore[code]; }
    /// The lowest key code pressed in this snapshot, -1 for none.
    int firstKeyPressed() const;
    /// A gamepad button (a code of pad::) held now and not in the last snapshot.
    bool buttonPressed(int button) const {
        return button >= 0 && button < pad::ButtonCount && buttonsNow[button] && !buttonsBefore[button];
    }
    /// The lowest button code pressed in this snapshot, -1 for none.
    int firstButtonPressed() const;
    /// The pad's left stick came to lean `towards` (-1 or 1) along `axis` at least half way in this snapshot.
    bool leaned(int axis, float towards) const;

    /// The pointer over the picture, 0..1 across and down from its top left corner, when it is free to point
    /// (a desktop window's captured cursor is not); a finger's tap on the picture counts as a click where it
    /// landed.
    bool pointerPresent() const { return pointer; }
    float pointerX() const { return pointAt[0]; }
    float pointerY() const { return pointAt[1]; }
    /// The pointer's button came down, or a finger tapped the picture, in this snapshot, at pointerX, pointerY.
    bool clicked() const { return click; }

    /// The snapshot the game reads.
    static FrameInput& current();

private:
    std::array<bool, ActionCount> now{};
    std::array<bool, ActionCount> before{};
    float look[2] = {0.0f, 0.0f};
    float driveAmount = 0.0f;
    float turnAmount = 0.0f;
    bool touch = false;
    bool tap = false;
    bool upright = false;
    std::bitset<key::Count> keysNow, keysBefore;
    std::bitset<pad::ButtonCount> buttonsNow, buttonsBefore;
    /// Both ways of each pad axis (2 * axis for -1, 2 * axis + 1 for 1), leaning past the hold threshold.
    std::bitset<2 * pad::AxisCount> leansNow, leansBefore;
    bool pointer = false;
    float pointAt[2] = {0.0f, 0.0f};
    bool pointerDown = false;
    bool click = false;
};
