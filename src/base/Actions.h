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

/// The action's name in files and tests ("drive-forward", "jump", ...).
const char* actionName(Action action);
/// The action named `name`; false when no action has that name.
bool actionNamed(const std::string& name, Action* action);
