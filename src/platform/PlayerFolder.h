#pragma once
// The folder for the player's own files (the records): $XDG_DATA_HOME/tonalwayfarer, or
// ~/.local/share/tonalwayfarer where XDG_DATA_HOME is unset or not an absolute path, unless a command line names
// another with --data-dir. Only named here; whoever writes to it creates it.
#include <string>

class PlayerFolder {
public:
    /// The folder's path, or "" when neither XDG_DATA_HOME nor HOME gives one. Not created.
    static std::string path();
    /// The folder that `--data-dir DIR` names, else path(). Both words are taken out of argv (argc shrinks, the
    /// rest keeps its order), so that the rest of the command line reads as it would without them. A relative
    /// DIR is made absolute against the working directory of this call, before the game moves to its data.
    /// A --data-dir with nothing after it is left where it is.
    static std::string fromCommandLine(int& argc, char** argv);
};
