/*
 * Makes the folder that holds both res and shader the working directory, trying the current one
 * first, then two places derived from the executable's path.
 */
#include "platform/DataFolder.h"

#include <unistd.h>
#include <sys/stat.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}  // namespace

bool DataFolder::holdsData(const char* folder) {
    const std::string base(folder);
    return isDirectory(base + "/res") && isDirectory(base + "/shader");
}

void DataFolder::enter() {
    if (holdsData(".")) return;
    // Both places are found relative to the executable, so an installed tree works wherever it was unpacked.
    char exe[PATH_MAX];
    // readlink writes no terminating null, so one byte is kept free for it.
    ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length <= 0) return;
    exe[length] = '\0';
    std::string folder(exe);
    folder = folder.substr(0, folder.find_last_of('/'));
    for (const std::string& candidate : {folder, folder + "/../share/games/tonalwayfarer"}) {
        char resolved[PATH_MAX];
        // An executable in /opt/games gives /opt/games/../share/games/tonalwayfarer, which
        // realpath turns into /opt/share/games/tonalwayfarer. A candidate failing any step leaves
        // the working directory unchanged.
        if (!holdsData(candidate.c_str()) || !realpath(candidate.c_str(), resolved) || chdir(resolved) != 0) continue;
        std::printf("Tonalwayfarer: no game data in the working directory, running from %s\n", resolved);
        return;
    }
}
