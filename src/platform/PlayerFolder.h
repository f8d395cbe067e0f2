#pragma once
// The folder for the player's own files: $XDG_DATA_HOME/tonalwayfarer, or ~/.local/share/tonalwayfarer where
// XDG_DATA_HOME is unset or not an absolute path. Only named here; nothing is written to it yet.
#include <string>

class PlayerFolder {
public:
    /// The folder's path, or "" when neither XDG_DATA_HOME nor HOME gives one. Not created.
    static std::string path();
};
