#pragma once
// What the player means, whichever key, button, stick or finger said it. The game reads these, never key codes.
#include <string>

enum class Action {
    DriveForward,
    DriveBack,
    TurnLeft,
    TurnRight,
    Jump,
    SwitchVehicle,
    Pause,
    FollowCamera,
    FreeCamera,
    Help,
    ShowFps,
    Wireframe,
    Sampling,
    Mipmaps,
    NormalMapping,
    RenderedCount,
    Transparency,
    Ghost,
    /// Start from the menu, play again from the game-won screen.
    Confirm,
    Quit,
    Count
};

constexpr int ActionCount = static_cast<int>(Action::Count);

constexpr int indexOf(Action action) { return static_cast<int>(action); }

/// The screens' own moves: through the options screen's lines and onto it from the menu or the pause. Their keys
/// and buttons are fixed, beside the player's actions, so that no binding ever takes the way through the screens
/// away; a key may be one of them and a player's action at once.
enum class ScreenMove { Up, Down, Left, Right, Choose, Back, Options, Count };

constexpr int ScreenMoveCount = static_cast<int>(ScreenMove::Count);

constexpr int indexOf(ScreenMove move) { return static_cast<int>(move); }

/// The action's name in files and tests ("drive-forward", "jump", ...).
const char* actionName(Action action);
/// The action named `name`; false when no action has that name.
bool actionNamed(const std::string& name, Action* action);
