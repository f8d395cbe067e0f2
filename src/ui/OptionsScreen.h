#pragma once
// The options screen: the player's settings on one page, the keys and buttons of every action on a second. It
// is moved through with keys no binding changes (arrows or W/S/A/D, Enter, Esc or Backspace), the pad (d-pad
// or left stick, south chooses, east goes back), the mouse and a finger alike (a line, or its left or right
// half). A model without GL: each update reads one input snapshot and edits the settings it points at; `core`
// draws its lines with the game's text. Owns nothing; points at the settings it edits.
#include <string>
#include <vector>

#include "base/Actions.h"

class FrameInput;
class Settings;

class OptionsScreen {
public:
    enum class Page { Settings, Keys };
    /// What one update did: nothing the game must hear of, a setting changed (the game puts the settings into
    /// play), or Back from the first page (the game returns to where the screen was opened from).
    enum class Outcome { Stay, Changed, Back };
    /// What a line of a page is.
    enum class Kind {
        MusicVolume,
        EffectsVolume,
        LookSensitivity,
        InvertLook,
        RenderScale,
        Camera,
        HelpAtStart,
        FrameRate,
        Ghost,
        KeysPage,
        Binding,
        ResetBindings,
        Back
    };
    struct Row {
        Kind kind;
        Action action;  ///< the action a Binding line shows; unused by the others
    };

    /// The volumes move in tens.
    static constexpr int VolumeStep = 10;
    /// The look sensitivity's steps, within Settings' range.
    static constexpr float SensitivitySteps[] = {0.1f, 0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 1.5f, 2.0f, 2.5f, 3.0f, 4.0f};

    /// Opens on the first line of the first page.
    explicit OptionsScreen(Settings* settings);

    /// One snapshot's worth: moves, changes, takes a new key. Reads nothing but `input`.
    Outcome update(const FrameInput& input);

    /// The lines of the page that shows.
    const std::vector<Row>& rows() const { return page == Page::Settings ? settingsRows : keyRows; }
    /// The line a point of the screen (0..1 across and down) lies on; -1 for none.
    int rowAt(float y) const;
    /// Where line `row`'s band begins and ends, 0..1 down the screen.
    float rowTop(int row) const;
    float rowPitch() const;

    /// An action whose keys and buttons the screen never changes and never gives to another: the quit's Esc and
    /// the help's F1 (and the pad's Back) always reach them, whatever else is bound.
    static bool fixedAction(Action action);
    /// The player's word for an action ("Drive forward", ...).
    static const char* actionLabel(Action action);

    /// The line's value as shown ("70 %", "Automatic", "On", a binding's keys), "" for a line without one.
    std::string valueOf(const Row& row) const;

    enum class Tone { Title, Label, Value, Focus, Note };
    enum class Align { Left, Centre, Right };
    /// One line of text: baseline at y, anchored at x, both 0..1 of the screen (y down), `size` times as large
    /// as the overlay's lines.
    struct Line {
        std::string text;
        float x, y;
        Align align;
        float size;
        Tone tone;
    };
    /// The page as lines of text; `touch` asks for taps instead of keys in the hint.
    void lines(std::vector<Line>& out, bool touch) const;

    Page page = Page::Settings;
    int focus = 0;
    /// The focused Binding line waits for a key or a pad button.
    bool waiting = false;
    /// The key or button that was pressed for it and is another action's: confirming swaps them (-1 for none).
    int pendingKey = -1;
    int pendingButton = -1;
    /// What the last thing done on the keys page came to ("F1 stays with Help", "... is used by Jump: Enter swaps"),
    /// shown under the lines.
    std::string note;

    Settings* settings;  ///< not owned: the game's

private:
    Outcome choose();
    Outcome adjust(int towards);
    Outcome goBack();
    Outcome takeKey(int key);
    Outcome takeButton(int button);
    void move(int by);
    /// The first action other than `action` whose keys (or buttons) hold `code`; Count for none.
    Action keyHolder(Action action, int code) const;
    Action buttonHolder(Action action, int code) const;
    Action focusedAction() const { return rows()[focus].action; }
    /// Where the page's first line begins, 0..1 down the screen.
    float rowsTop() const;

    std::vector<Row> settingsRows;
    std::vector<Row> keyRows;
};
