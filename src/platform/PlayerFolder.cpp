#include "platform/PlayerFolder.h"

#include <cstdlib>

std::string PlayerFolder::path() {
    // XDG leaves relative values out: a relative XDG_DATA_HOME would move with the
    // working directory.
    const char* dataHome = std::getenv("XDG_DATA_HOME");
    if (dataHome && dataHome[0] == '/') return std::string(dataHome) + "/tonalwayfarer";
    const char* home = std::getenv("HOME");
    if (home && home[0] == '/') return std::string(home) + "/.local/share/tonalwayfarer";
    return "";
}
