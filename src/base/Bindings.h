#pragma once
// The one table from keys, gamepad buttons and stick directions to the player's actions. Its defaults are the
// game's keys; it can be changed while the game runs, written out and read back.
#include <array>
#include <string>
#include <vector>

#include "base/Actions.h"
#include "platform/Keys.h"

class Bindings {
public:
    /// A stick direction that holds an action: the axis leaning `towards` (-1 or 1) at least half way.
    struct AxisHold {
        int axis;
        float towards;
        bool operator==(const AxisHold& other) const { return axis == other.axis && towards == other.towards; }
    };
    /// What holds one action.
    struct Sources {
        std::vector<int> keys;
        std::vector<int> buttons;
        std::vector<AxisHold> axes;
        bool operator==(const Sources& other) const {
            return keys == other.keys && buttons == other.buttons && axes == other.axes;
        }
    };

    /// Every code below these is a key, a pad button or a pad axis the game can read and bind.
    static constexpr int KeyCodeCount = key::Count;
    static constexpr int ButtonCount = pad::ButtonCount;

    /// The game's own keys and buttons.
    static Bindings defaults();
    /// What holds a screen move: the arrows or W/S/A/D, Enter, Esc or Backspace, O; the pad's d-pad or left stick,
    /// south, east, north. The same whatever the player's table says.
    static const Sources& screenMove(ScreenMove move);
    /// The table the game reads; the defaults until something changes it.
    static Bindings& current();

    /// The gamepad's analogue axes: the stick that drives and turns (as far as it leans) and the one that looks.
    struct Sticks {
        int turnAxis;
        int driveAxis;
        int lookXAxis;
        int lookYAxis;
    };

    const Sources& of(Action action) const { return table[indexOf(action)]; }
    const Sticks& sticks() const { return analogue; }
    /// `action` is held by `key` alone among the keys from now on; its buttons and stick stay. A key that held
    /// another action leaves that one, so one key never means two things.
    void bindKey(Action action, int key);
    /// `action` is held by `key` alone among the keys, and every other action that `key` held takes the keys
    /// `action` had instead: the two trade places, and no action is left without a key it had none for before.
    void swapKey(Action action, int key);
    /// The same for the pad's buttons: `action` is held by `button` alone among them, and whatever `button`
    /// held takes the buttons `action` had.
    void swapButton(Action action, int button);

    /// The whole table as JSON, by action name.
    std::string write() const;
    /// Reads what write() wrote into `out`; an action the text leaves out keeps its default. False, with the
    /// reason in `why`, for text that is not such a table (unknown action, a code out of range), leaving `out`
    /// as it was.
    static bool read(const std::string& text, Bindings* out, std::string* why);

    bool operator==(const Bindings& other) const { return table == other.table; }

private:
    std::array<Sources, ActionCount> table;
    Sticks analogue{};
};
