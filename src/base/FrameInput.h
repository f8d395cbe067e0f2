#pragma once
// One frame's input: every source (keyboard, gamepad, touch) read once, at the top of the loop's iteration, into
// the player's actions. The game reads only this snapshot, so everything in one frame sees the same input.
#include <array>
#include <bitset>

#include "base/Actions.h"
#include "base/Bindings.h"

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

    /// A screen move held now and not in the last snapshot (by the fixed table, whatever the bindings say).
    bool moved(ScreenMove move) const { return movesNow[indexOf(move)] && !movesBefore[indexOf(move)]; }
    /// The lowest key code held now and not in the last snapshot, -1 for none, whatever it is bound to: the key
    /// the options screen binds.
    int firstKeyPressed() const;
    /// The same for the pad's buttons.
    int firstButtonPressed() const;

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
    /// Held by one of `sources`, as this snapshot's keys (read already) and `pad` have them.
    bool heldBy(const Bindings::Sources& sources, bool padThere, const PadState& pad) const;

    std::array<bool, ActionCount> now{};
    std::array<bool, ActionCount> before{};
    float look[2] = {0.0f, 0.0f};
    float driveAmount = 0.0f;
    float turnAmount = 0.0f;
    bool touch = false;
    bool tap = false;
    bool upright = false;
    std::array<bool, ScreenMoveCount> movesNow{};
    std::array<bool, ScreenMoveCount> movesBefore{};
    std::bitset<Bindings::KeyCodeCount> keysNow, keysBefore;
    std::bitset<Bindings::ButtonCount> buttonsNow, buttonsBefore;
    bool pointer = false;
    float pointAt[2] = {0.0f, 0.0f};
    bool pointerDown = false;
    bool click = false;
};
