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

    const std::string close = keysOf(Action::Help) + " or " + keysOf(Action::Confirm) + " closes this panel";
    out.push_back({close, GridWidth * 0.5f, CloseY, Align::Centre, CloseSize, Tone::Note});
}
