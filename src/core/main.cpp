// Program entry: find the game data, run start-up, the frame loop and shutdown.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "core/Game.h"
#include "core/QuitSignal.h"

namespace {

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

/// Started from a file manager or the repository root, the working directory has no data; the data lies beside
/// the executable, so move there instead of greeting the player with a screen of load errors.
void findGameData() {
    if (isDirectory("./res") && isDirectory("./shader")) return;
    char exe[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length <= 0) return;
    exe[length] = '\0';
    std::string folder(exe);
    folder = folder.substr(0, folder.find_last_of('/'));
    if (isDirectory(folder + "/res") && isDirectory(folder + "/shader") && chdir(folder.c_str()) == 0)
        std::printf("Tonalwayfarer: no game data in the working directory, running from %s\n", folder.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    // Before anything loads, so that an early Ctrl+C still ends through the menu and the normal shutdown.
    installQuitSignalHandlers();
    findGameData();
    Game game;
    // Every end leaves through exit, so what the game keeps until the process ends (window, text, shaders) is
    // still reachable then, on the failure paths as on the normal one.
    int status = game.startUp(argc, argv);
    if (status >= 0) std::exit(status);
    while (game.running()) game.frame();
    game.shutDown();
    std::exit(0);
}
