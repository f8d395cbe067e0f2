/*
 * Picks the player's folder from the command line first, then the environment, and only builds the
 * path as text.
 */
#include "platform/PlayerFolder.h"

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>

std::string PlayerFolder::path() {
    // XDG leaves relative values out: a relative XDG_DATA_HOME would move with the
    // working directory.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/tonalwayfarer";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/tonalwayfarer";
    return "";
}

std::string PlayerFolder::fromCommandLine(int& argc, char** argv) {
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "--data-dir") != 0) continue;
        std::string folder = argv[i + 1];
        char workingDirectory[PATH_MAX];
        // If getcwd fails, the relative folder is returned as given.
        if (!folder.empty() && folder[0] != '/' && getcwd(workingDirectory, sizeof workingDirectory))
            folder = std::string(workingDirectory) + "/" + folder;
        // With game, --data-dir, d, x and argc 4, x moves to index 1, the null to index 2, and
        // argc becomes 2.
        for (int j = i + 2; j <= argc; ++j) argv[j - 2] = argv[j];  // argv[argc] is the closing null
        argc -= 2;
        return folder;
    }
    return path();
}
