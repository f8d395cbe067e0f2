#include "ui/HelpPanel.h"

#include "base/Bindings.h"
#include "platform/KeyNames.h"

namespace {

// Where the generator leaves room for the two groups, below its headings (tools/assetgen/Overlays.cpp).
constexpr float PlayerKeyRight = 250.0f;
constexpr float PlayerActionLeft = 272.0f;
constexpr float PlayerTop = 240.0f;
constexpr float PlayerPitch = 33.0f;
constexpr float PlayerSize = 0.85f;
constexpr float DisplayKeyRight = 750.0f;
constexpr float DisplayActionLeft = 772.0f;
constexpr float DisplayTop = 240.0f;
constexpr float DisplayPitch = 29.0f;
/// The display switches are for whoever looks at how the picture is made, not for playing: smaller type.
constexpr float DisplaySize = 0.65f;
/// The gamepad's group, below the display switches in their column, in their type.
constexpr float PadTop = 492.0f;
constexpr float PadPitch = 23.0f;
constexpr float CloseY = 690.0f;
constexpr float CloseSize = 0.75f;

/// What one player's line names: the actions whose keys it lists (one or two, "W / S") and what they do.
struct PlayerRow {
    Action first;
    Action second;  ///< == first for a line of one action
    const char* does;
};
constexpr PlayerRow PlayerRows[] = {
    {Action::DriveForward, Action::DriveBack, "drive forward / back"},
    {Action::TurnLeft, Action::TurnRight, "turn left / right"},
    {Action::Jump, Action::Jump, "jump"},
    {Action::SwitchVehicle, Action::SwitchVehicle, "switch character / droid"},
    {Action::Pause, Action::Pause, "pause / resume"},
    {Action::FollowCamera, Action::FreeCamera, "follow / free camera"},
    {Action::Help, Action::Help, "show / hide this help"},
    {Action::Ghost, Action::Ghost, "ghost of your best run"},
    {Action::Confirm, Action::Confirm, "play again (once won)"},
    {Action::Quit, Action::Quit, "quit"},
};

struct DisplayRow {
    Action action;
    const char* does;
};
constexpr DisplayRow DisplayRows[] = {
    {Action::ShowFps, "frame rate"},         {Action::Wireframe, "wireframe"},
    {Action::Sampling, "texture sampling"},  {Action::Mipmaps, "mipmap mode"},
    {Action::NormalMapping, "normal mapping"}, {Action::RenderedCount, "rendered objects"},
    {Action::Transparency, "transparency"},
};

/// What one gamepad line names: the actions whose buttons it lists (up to four, "LB / RB") and what they do.
/// `stick` puts the stick that drives before the buttons, which the drive line shares with the d-pad.
struct PadRow {
    Action actions[4];
    int count;
    bool stick;
    const char* does;
    /// What the line says instead when it shares the line before it, with the same buttons (null: never).
    const char* together;
};
constexpr PadRow PadRows[] = {
    {{Action::DriveForward, Action::DriveBack, Action::TurnLeft, Action::TurnRight}, 4, true, "drive and turn",
     nullptr},
    {{Action::Jump}, 1, false, "jump", nullptr},
    {{Action::SwitchVehicle}, 1, false, "switch character / droid", nullptr},
    {{Action::Pause}, 1, false, "pause / resume", nullptr},
    // Start pauses and confirms: one line says both, short enough for the column.
    {{Action::Confirm}, 1, false, "start, play again", "start, pause, play again"},
    {{Action::FollowCamera, Action::FreeCamera}, 2, false, "follow / free camera", nullptr},
    {{Action::Help}, 1, false, "show / hide this help", nullptr},
};

/// The buttons of a pad line: the four drive actions' together (so that the d-pad reads as one), the others
/// one action after the other.
std::string buttonsOf(const Bindings& bindings, const PadRow& row) {
    if (row.stick) {
        std::vector<int> buttons;
        for (int i = 0; i < row.count; ++i)
            for (int button : bindings.of(row.actions[i]).buttons) buttons.push_back(button);
        const std::string stick = stickName(bindings.sticks().driveAxis);
        return buttons.empty() ? stick : stick + " or " + buttonNames(buttons);
    }
    std::string text;
    for (int i = 0; i < row.count; ++i) {
        if (i > 0) text += " / ";
        text += buttonNames(bindings.of(row.actions[i]).buttons);
    }
    return text;
}

}  // namespace

void HelpPanel::lines(const Bindings& bindings, std::vector<Line>& out) {
    auto keysOf = [&bindings](Action action) { return keyNames(bindings.of(action).keys); };
    float y = PlayerTop;
    for (const PlayerRow& row : PlayerRows) {
        std::string keys = keysOf(row.first);
        if (row.second != row.first) keys += " / " + keysOf(row.second);
        out.push_back({keys, PlayerKeyRight, y, Align::Right, PlayerSize, Tone::Key});
        out.push_back({row.does, PlayerActionLeft, y, Align::Left, PlayerSize, Tone::Action});
        y += PlayerPitch;
    }
    // The mouse and wheel have no binding; they sit with the keys they go with.
    out.push_back({"Mouse / Wheel", PlayerKeyRight, y, Align::Right, PlayerSize, Tone::Key});
    out.push_back({"look (free camera) / zoom", PlayerActionLeft, y, Align::Left, PlayerSize, Tone::Action});

    y = DisplayTop;
    for (const DisplayRow& row : DisplayRows) {
        out.push_back({keysOf(row.action), DisplayKeyRight, y, Align::Right, DisplaySize, Tone::Key});
        out.push_back({row.does, DisplayActionLeft, y, Align::Left, DisplaySize, Tone::Action});
        y += DisplayPitch;
    }

    y = PadTop;
    std::string lastButtons;
    for (const PadRow& row : PadRows) {
        const std::string buttons = buttonsOf(bindings, row);
        if (row.together && buttons == lastButtons && buttons != "-") {
            out.back().text = row.together;
            continue;
        }
        lastButtons = buttons;
        out.push_back({buttons, DisplayKeyRight, y, Align::Right, DisplaySize, Tone::Key});
        out.push_back({row.does, DisplayActionLeft, y, Align::Left, DisplaySize, Tone::Action});
        y += PadPitch;
    }
    out.push_back({stickName(bindings.sticks().lookXAxis), DisplayKeyRight, y, Align::Right, DisplaySize, Tone::Key});
    out.push_back({"look (free camera)", DisplayActionLeft, y, Align::Left, DisplaySize, Tone::Action});

    const std::string close = keysOf(Action::Help) + " or " + keysOf(Action::Confirm) + " closes this panel";
    out.push_back({close, GridWidth * 0.5f, CloseY, Align::Centre, CloseSize, Tone::Note});
}
