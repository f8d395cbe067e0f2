/*
 * Runs the two-page options menu: update turns one frame's input into changes of the settings, and
 * lines lists the text that shows the result. update tries three states in order: a swap waiting
 * for its answer, a binding waiting for its new key or button, and plain moving about. The methods
 * share page, focus and note, and adjust, choose and the binding steps act on the focused row.
 * Settings are written at once, and Outcome::Changed tells the caller so. Drawing and clicking use
 * the same row geometry, so a click meets the line that is seen.
 */
#include "ui/OptionsScreen.h"

#include <algorithm>
#include <cstdio>
#include <iterator>

#include "base/Bindings.h"
#include "base/FrameInput.h"
#include "base/Settings.h"
#include "platform/KeyNames.h"

namespace {

// Indexed by indexOf(action), so the order must be that of the Action enumerators. A new action
// needs its label at the same place: a list that is too short still compiles and leaves null
// pointers at its end.
constexpr const char* ActionLabels[ActionCount] = {
    "Drive forward",  "Drive back",       "Turn left",    "Turn right",  "Jump",       "Switch vehicle",
    "Pause",          "Follow camera",    "Free camera",  "Help",        "Frame rate", "Wireframe",
    "Texture sampling", "Mipmaps",        "Normal mapping", "Rendered objects", "Transparency", "Ghost",
    "Confirm / play again", "Quit",
};

// Where the page's lines lie, as shares of the screen.
constexpr float TitleY = 0.09f;
constexpr float RowsTop = 0.14f;
/// The keys page heads its columns first.
constexpr float KeyRowsTop = 0.16f;
constexpr float HeadingY = 0.15f;
/// The rows share what lies between the title and the hints; the first page's few rows keep this pitch at most.
constexpr float RowsSpan = 0.74f;
constexpr float MaxPitch = 0.062f;
constexpr float NoteY = 0.925f;
constexpr float HintY = 0.965f;
// Labels end at 0.47 and values start at 0.53, so the middle, where a click changes from lowering
// to raising, falls in the gap between them.
constexpr float LabelRight = 0.47f;
constexpr float ValueLeft = 0.53f;
/// The keys page: the action's name, then its keys, then its pad buttons.
constexpr float ActionRight = 0.36f;
constexpr float KeysLeft = 0.40f;
constexpr float ButtonsLeft = 0.68f;
constexpr float TitleSize = 1.3f;
constexpr float RowSize = 0.9f;
constexpr float KeyRowSize = 0.72f;
constexpr float HintSize = 0.65f;
/// A line's baseline within its band, as a share of the pitch from its top.
constexpr float Baseline = 0.72f;

// Names just the rows that carry a value; lines writes the text of the page, reset, back and
// binding rows itself.
const char* rowName(OptionsScreen::Kind kind) {
    using Kind = OptionsScreen::Kind;
    switch (kind) {
    case Kind::MusicVolume: return "Music volume";
    case Kind::EffectsVolume: return "Effects volume";
    case Kind::LookSensitivity: return "Look sensitivity";
    case Kind::InvertLook: return "Invert look";
    case Kind::RenderScale: return "Render scale";
    case Kind::Camera: return "Camera";
    case Kind::HelpAtStart: return "Show help at start";
    case Kind::FrameRate: return "Frame rate";
    case Kind::Ghost: return "Ghost";
    default: return "";
    }
}

std::string onOff(bool on) { return on ? "On" : "Off"; }

/// A volume moved one step: to the next multiple of ten on that side, within 0..100.
int stepVolume(int volume, int towards) {
    const int step = OptionsScreen::VolumeStep;
    // Going down rounds up first, so that a value between steps stops at the nearest multiple
    // below. With a step of 10, 73 goes up to 80 or down to 70, and 70 goes down to 60. From 0
    // downwards this gives -10, which the clamp brings back to 0.
    const int next = towards > 0 ? (volume / step + 1) * step : ((volume + step - 1) / step - 1) * step;
    return std::clamp(next, 0, Settings::MaxVolume);
}

/// The sensitivity moved to the next of the steps on that side (a value between steps, from the file, goes to
/// its neighbour).
float stepSensitivity(float sensitivity, int towards) {
    // Keeps a value that differs from a step by mere float rounding from counting as below or
    // above it, which would make a press appear to do nothing.
    constexpr float Near = 1e-4f;
    const float* first = std::begin(OptionsScreen::SensitivitySteps);
    const float* last = std::end(OptionsScreen::SensitivitySteps);
    if (towards > 0) {
        // Takes the first step above the value, which is the nearest one only while
        // SensitivitySteps is in ascending order. Past the last step the value stays at the last.
        for (const float* step = first; step != last; ++step)
            if (*step > sensitivity + Near) return *step;
        return *(last - 1);
    }
    // Walks from the end and looks at the element before the pointer, since `last` itself points
    // past the array.
    for (const float* step = last; step != first; --step)
        if (*(step - 1) < sensitivity - Near) return *(step - 1);
    return *first;
}

std::string sensitivityText(float sensitivity) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", sensitivity);
    // Two decimals are always printed, so the trailing zeros end at the point at the latest: 1.50
    // becomes "1.5 x", and 2.00 becomes "2." and then "2 x".
    std::string shown = text;
    while (shown.back() == '0') shown.pop_back();
    if (shown.back() == '.') shown.pop_back();
    return shown + " x";
}

// The order here is the order in which Left and Right go round the scales.
constexpr Settings::RenderScale Scales[] = {Settings::ScaleAuto, Settings::Scale100, Settings::Scale75,
                                            Settings::Scale50};

}  // namespace

// Keeps the pointer and reads and writes through it later, so the settings must outlive the
// screen. Rows that stand for no action carry Action::Count.
OptionsScreen::OptionsScreen(Settings* settings) : settings(settings) {
    for (Kind kind : {Kind::MusicVolume, Kind::EffectsVolume, Kind::LookSensitivity, Kind::InvertLook,
                      Kind::RenderScale, Kind::Camera, Kind::HelpAtStart, Kind::FrameRate, Kind::Ghost,
                      Kind::KeysPage, Kind::Back})
        settingsRows.push_back({kind, Action::Count});
    // One row for each action in enumerator order, fixed ones included, so that the page shows all
    // keys even where it refuses to change them.
    for (int i = 0; i < ActionCount; ++i) keyRows.push_back({Kind::Binding, static_cast<Action>(i)});
    keyRows.push_back({Kind::ResetBindings, Action::Count});
    keyRows.push_back({Kind::Back, Action::Count});
}

// These two are protected both ways: choose does not start a wait for them, and takeKey and
// takeButton do not let another action have what they hold.
bool OptionsScreen::fixedAction(Action action) { return action == Action::Quit || action == Action::Help; }

const char* OptionsScreen::actionLabel(Action action) { return ActionLabels[indexOf(action)]; }

float OptionsScreen::rowsTop() const { return page == Page::Keys ? KeyRowsTop : RowsTop; }

// Both pages must end by 0.88 (0.14 + 0.74), so the page that starts lower has less to share out.
// The first page's 11 rows could take 0.067 each and are held to 0.062; the keys page's 22 rows
// get 0.72 / 22, about 0.033.
float OptionsScreen::rowPitch() const {
    return std::min(MaxPitch, (RowsSpan + RowsTop - rowsTop()) / static_cast<float>(rows().size()));
}

float OptionsScreen::rowTop(int row) const { return rowsTop() + static_cast<float>(row) * rowPitch(); }

int OptionsScreen::rowAt(float y) const {
    const float at = (y - rowsTop()) / rowPitch();
    // Has to come before the cast, which cuts towards zero: a point just above the rows, at -0.4,
    // would otherwise count as row 0. On the first page y = 0.30 gives 2.58 and so row 2.
    if (at < 0.0f) return -1;
    const int row = static_cast<int>(at);
    return row < static_cast<int>(rows().size()) ? row : -1;
}

std::string OptionsScreen::valueOf(const Row& row) const {
    switch (row.kind) {
    case Kind::MusicVolume: return std::to_string(settings->musicVolume) + " %";
    case Kind::EffectsVolume: return std::to_string(settings->effectsVolume) + " %";
    case Kind::LookSensitivity: return sensitivityText(settings->lookSensitivity);
    case Kind::InvertLook: return onOff(settings->invertLook);
    // Every scale but the automatic one is shown by its enumerator's number, which therefore has
    // to be the percentage.
    case Kind::RenderScale:
        return settings->renderScale == Settings::ScaleAuto ? "Automatic"
                                                             : std::to_string(settings->renderScale) + " %";
    case Kind::Camera: return settings->camera == Settings::CameraBehind ? "Behind" : "Follow";
    case Kind::HelpAtStart: return onOff(settings->showHelpAtStart);
    case Kind::FrameRate: return onOff(settings->showFps);
    case Kind::Ghost: return onOff(settings->showGhost);
    case Kind::Binding: return keyNames(settings->bindings.of(row.action).keys);
    case Kind::KeysPage:
    case Kind::ResetBindings:
    case Kind::Back: break;
    }
    return "";
}

OptionsScreen::Outcome OptionsScreen::update(const FrameInput& input) {
    // While a swap is pending, all input but yes or no is ignored. Focus cannot move meanwhile, so
    // focusedAction is still the action the key was pressed for.
    if (pendingKey >= 0 || pendingButton >= 0) {
        const bool confirm = input.moved(ScreenMove::Choose) || input.clicked();
        const bool cancel = input.moved(ScreenMove::Back);
        if (!confirm && !cancel) return Outcome::Stay;
        Outcome outcome = Outcome::Stay;
        // When both answers arrive in one frame, cancel wins and the bindings stay untouched.
        if (confirm && !cancel) {
            if (pendingKey >= 0) settings->bindings.swapKey(focusedAction(), pendingKey);
            if (pendingButton >= 0) settings->bindings.swapButton(focusedAction(), pendingButton);
            outcome = Outcome::Changed;
        }
        note = confirm && !cancel ? "Swapped" : "Kept as it was";
        // Cleared after either answer; a code left here would keep the screen in this state.
        pendingKey = pendingButton = -1;
        return outcome;
    }
    if (waiting) {
        // The quit's key (Esc, which nothing else can take) ends the wait; a click too. Every other key or button
        // is the one asked for.
        if (input.pressed(Action::Quit) || input.clicked()) {
            waiting = false;
            note = "Kept as it was";
            return Outcome::Stay;
        }
        // Codes start at 0 and a negative one means that nothing was pressed, so the wait goes on
        // into the next frame. A key comes before a pad button pressed in the same frame.
        const int key = input.firstKeyPressed();
        if (key >= 0) return takeKey(key);
        const int button = input.firstButtonPressed();
        if (button >= 0) return takeButton(button);
        return Outcome::Stay;
    }

    if (input.clicked()) {
        const int row = rowAt(input.pointerY());
        if (row < 0) return Outcome::Stay;
        // Set before acting, because adjust and choose take their row from focus.
        focus = row;
        const Kind kind = rows()[row].kind;
        // Rows with a value have two halves, left for less and right for more; the others do the
        // same thing wherever they are hit.
        const bool sided = kind != Kind::KeysPage && kind != Kind::Binding && kind != Kind::ResetBindings &&
                           kind != Kind::Back;
        if (sided) return adjust(input.pointerX() < 0.5f ? -1 : 1);
        return choose();
    }
    if (input.moved(ScreenMove::Back)) return goBack();
    if (input.moved(ScreenMove::Choose)) return choose();
    const bool up = input.moved(ScreenMove::Up), down = input.moved(ScreenMove::Down);
    const bool left = input.moved(ScreenMove::Left), right = input.moved(ScreenMove::Right);
    // Opposite directions in one frame cancel out. With Up or Down and a side together, the move
    // comes first and the change applies to the newly focused row.
    if (up != down) move(up ? -1 : 1);
    if (left != right) return adjust(left ? -1 : 1);
    return Outcome::Stay;
}

void OptionsScreen::move(int by) {
    const int count = static_cast<int>(rows().size());
    // Adding count keeps the sum from going negative, as % would keep the minus sign: on 11 rows,
    // up from row 0 gives 10 % 11 = 10, the last row, and down from row 10 gives 22 % 11 = 0.
    focus = (focus + by + count) % count;
    note.clear();
}

OptionsScreen::Outcome OptionsScreen::goBack() {
    note.clear();
    if (page == Page::Settings) return Outcome::Back;
    page = Page::Settings;
    // Returns to the line that opened the keys page instead of the top. The constructor always
    // adds that row, so the search finds it.
    focus = static_cast<int>(std::find_if(settingsRows.begin(), settingsRows.end(),
                                          [](const Row& row) { return row.kind == Kind::KeysPage; }) -
                             settingsRows.begin());
    return Outcome::Stay;
}

OptionsScreen::Outcome OptionsScreen::choose() {
    const Row& row = rows()[focus];
    switch (row.kind) {
    case Kind::KeysPage:
        page = Page::Keys;
        focus = 0;
        note.clear();
        return Outcome::Stay;
    case Kind::Back: return goBack();
    case Kind::ResetBindings:
        // Replaces all bindings at once, without asking first.
        settings->bindings = Bindings::defaults();
        note = "Every key and button is back as the game first had it";
        return Outcome::Changed;
    case Kind::Binding:
        if (fixedAction(row.action)) {
            note = std::string(actionLabel(row.action)) + " keeps its keys, so that it can always be reached";
            return Outcome::Stay;
        }
        // The wait starts with the next update, so the press that chose this row is not itself
        // taken as the new key.
        waiting = true;
        note = std::string("Press the new key or pad button for ") + actionLabel(row.action) + " (Esc keeps it)";
        return Outcome::Stay;
    // These have no natural next value, so choosing them does nothing; switches and lists step
    // forward through the default below.
    case Kind::MusicVolume:
    case Kind::EffectsVolume:
    case Kind::LookSensitivity: return Outcome::Stay;
    default: return adjust(1);
    }
}

// The direction counts for volumes, sensitivity and render scale; a two-way setting flips
// whichever side was asked for.
OptionsScreen::Outcome OptionsScreen::adjust(int towards) {
    Settings& s = *settings;
    switch (rows()[focus].kind) {
    case Kind::MusicVolume: s.musicVolume = stepVolume(s.musicVolume, towards); break;
    case Kind::EffectsVolume: s.effectsVolume = stepVolume(s.effectsVolume, towards); break;
    case Kind::LookSensitivity: s.lookSensitivity = stepSensitivity(s.lookSensitivity, towards); break;
    case Kind::InvertLook: s.invertLook = !s.invertLook; break;
    case Kind::RenderScale: {
        const int count = static_cast<int>(std::size(Scales));
        const int at = static_cast<int>(std::find(std::begin(Scales), std::end(Scales), s.renderScale) -
                                        std::begin(Scales));
        // Wraps at both ends: left from the automatic scale is (0 - 1 + 4) % 4 = 3, the last
        // entry. A value not in the list is found at 4 and still leads to a valid entry, 1 to the
        // right or 3 to the left.
        s.renderScale = Scales[(at + towards + count) % count];
        break;
    }
    case Kind::Camera:
        s.camera = s.camera == Settings::CameraFollow ? Settings::CameraBehind : Settings::CameraFollow;
        break;
    case Kind::HelpAtStart: s.showHelpAtStart = !s.showHelpAtStart; break;
    case Kind::FrameRate: s.showFps = !s.showFps; break;
    case Kind::Ghost: s.showGhost = !s.showGhost; break;
    default: return Outcome::Stay;
    }
    // Also reached when a volume or the sensitivity was already at its end and kept its value.
    return Outcome::Changed;
}

// Skips the action itself, so its own key does not count as a conflict. Action::Count means that
// no other action has the key; with several holders the first in enumerator order is named.
Action OptionsScreen::keyHolder(Action action, int code) const {
    for (int i = 0; i < ActionCount; ++i) {
        const std::vector<int>& keys = settings->bindings.of(static_cast<Action>(i)).keys;
        if (i != indexOf(action) && std::find(keys.begin(), keys.end(), code) != keys.end())
            return static_cast<Action>(i);
    }
    return Action::Count;
}

// The same search in the button lists. Keys and buttons are looked up apart, so equal code numbers
// in the two do not clash.
Action OptionsScreen::buttonHolder(Action action, int code) const {
    for (int i = 0; i < ActionCount; ++i) {
        const std::vector<int>& buttons = settings->bindings.of(static_cast<Action>(i)).buttons;
        if (i != indexOf(action) && std::find(buttons.begin(), buttons.end(), code) != buttons.end())
            return static_cast<Action>(i);
    }
    return Action::Count;
}

// Ends the wait whatever the result. A fixed action's key is refused, the key already held alone
// changes nothing, another action's key asks first, and a free key is bound at once.
OptionsScreen::Outcome OptionsScreen::takeKey(int key) {
    waiting = false;
    const Action action = focusedAction();
    const Action holder = keyHolder(action, key);
    if (holder != Action::Count && fixedAction(holder)) {
        note = keyName(key) + " stays with " + actionLabel(holder);
        return Outcome::Stay;
    }
    const std::vector<int>& own = settings->bindings.of(action).keys;
    // Holds only when this is the action's single key. If it has two, pressing one of them goes on
    // to swapKey and counts as a change.
    if (own.size() == 1 && own[0] == key) {
        note = "Kept as it was";
        return Outcome::Stay;
    }
    if (holder != Action::Count) {
        // Nothing is written yet: update makes the swap or drops it once the player has answered.
        pendingKey = key;
        note = keyName(key) + " is used by " + actionLabel(holder) + ": Enter swaps, Esc keeps both";
        return Outcome::Stay;
    }
    settings->bindings.swapKey(action, key);
    note = std::string(actionLabel(action)) + ": " + keyName(key);
    return Outcome::Changed;
}

// Goes through the same cases as takeKey, on the pad's lists and with pendingButton, so a change
// to the rules of one belongs in the other too.
OptionsScreen::Outcome OptionsScreen::takeButton(int button) {
    waiting = false;
    const Action action = focusedAction();
    const Action holder = buttonHolder(action, button);
    if (holder != Action::Count && fixedAction(holder)) {
        note = buttonName(button) + " stays with " + actionLabel(holder);
        return Outcome::Stay;
    }
    const std::vector<int>& own = settings->bindings.of(action).buttons;
    if (own.size() == 1 && own[0] == button) {
        note = "Kept as it was";
        return Outcome::Stay;
    }
    if (holder != Action::Count) {
        pendingButton = button;
        note = buttonName(button) + " is used by " + actionLabel(holder) + ": South swaps, East keeps both";
        return Outcome::Stay;
    }
    settings->bindings.swapButton(action, button);
    note = std::string(actionLabel(action)) + ": " + buttonName(button);
    return Outcome::Changed;
}

void OptionsScreen::lines(std::vector<Line>& out, bool touch) const {
    const bool keysPage = page == Page::Keys;
    out.push_back({keysPage ? "Options: keys and buttons" : "Options", 0.5f, TitleY, Align::Centre, TitleSize,
                   Tone::Title});
    const float pitch = rowPitch();
    const float size = keysPage ? KeyRowSize : RowSize;
    if (keysPage) {
        out.push_back({"Key", KeysLeft, HeadingY, Align::Left, HintSize, Tone::Note});
        out.push_back({"Pad button", ButtonsLeft, HeadingY, Align::Left, HintSize, Tone::Note});
    }
    for (int i = 0; i < static_cast<int>(rows().size()); ++i) {
        const Row& row = rows()[i];
        // Text is placed by its baseline, so it is set down within the row's band: the first row
        // of the first page has its top at 0.14 and its baseline at 0.14 + 0.72 * 0.062, about
        // 0.185.
        const float y = rowTop(i) + Baseline * pitch;
        const bool focused = i == focus;
        const Tone label = focused ? Tone::Focus : Tone::Label;
        switch (row.kind) {
        case Kind::KeysPage: out.push_back({"Keys and buttons >", 0.5f, y, Align::Centre, size, label}); break;
        case Kind::ResetBindings:
            out.push_back({"Reset every key and button", 0.5f, y, Align::Centre, size, label});
            break;
        case Kind::Back: out.push_back({"Back", 0.5f, y, Align::Centre, size, label}); break;
        case Kind::Binding: {
            const Bindings::Sources& sources = settings->bindings.of(row.action);
            out.push_back({actionLabel(row.action), ActionRight, y, Align::Right, size, label});
            std::string keys = keyNames(sources.keys), buttons = buttonNames(sources.buttons);
            // Both columns ask, since either a key or a button will end the wait. A pending swap
            // then marks just the column it concerns, with the new name and a question mark.
            if (focused && waiting) keys = buttons = "press one...";
            if (focused && pendingKey >= 0) keys = keyName(pendingKey) + "?";
            if (focused && pendingButton >= 0) buttons = buttonName(pendingButton) + "?";
            if (fixedAction(row.action)) keys += " (fixed)";
            // Fixed bindings keep the quiet tone even when focused; the label alone then shows
            // where the focus is.
            const Tone value = fixedAction(row.action) ? Tone::Note : focused ? Tone::Focus : Tone::Value;
            out.push_back({keys, KeysLeft, y, Align::Left, size, value});
            out.push_back({buttons, ButtonsLeft, y, Align::Left, size, value});
            break;
        }
        default:
            out.push_back({rowName(row.kind), LabelRight, y, Align::Right, size, label});
            out.push_back({"<  " + valueOf(row) + "  >", ValueLeft, y, Align::Left, size,
                           focused ? Tone::Focus : Tone::Value});
        }
    }
    if (!note.empty()) out.push_back({note, 0.5f, NoteY, Align::Centre, HintSize, Tone::Focus});
    const char* hint = touch ? "Tap a line; tap its left or right half to change it"
                             : "Up / Down: a line   Left / Right: change   Enter: choose   Esc: back";
    out.push_back({hint, 0.5f, HintY, Align::Centre, HintSize, Tone::Note});
}
