#pragma once
// The help panel's key list, made from the bindings as they are when it is drawn, so that a rebound key shows its
// new key, and a rebound button its new button. The generated panel picture holds only what no binding changes
// (title, goal, headings); these lines go over it. `ui` lays them out; `core` draws them with its text, as it
// does the trial's.
#include <string>
#include <vector>

class Bindings;

class HelpPanel {
public:
    /// The panel's layout grid: 1024 x 720 units over the whole panel, y growing downwards (the generator's).
    static constexpr float GridWidth = 1024.0f;
    static constexpr float GridHeight = 720.0f;

    enum class Tone { Key, Action, Note };
    /// Which point of a line (x, y) is: its left end, its middle or its right end (keys end at a column's edge).
    enum class Align { Left, Centre, Right };
    /// One line: `text` with its baseline at y of the grid, aligned at x, `size` times as large as the overlay's
    /// lines.
    struct Line {
        std::string text;
        float x, y;
        Align align;
        float size;
        Tone tone;
    };

    /// The player's keys first, one line per action with its keys, then the display switches, smaller, in a
    /// column of their own, below them the gamepad's buttons and sticks, then how to close the panel; appended
    /// to `out`.
    static void lines(const Bindings& bindings, std::vector<Line>& out);
};
