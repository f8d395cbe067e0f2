// Program entry: find the game data, run start-up, the frame loop and shutdown.
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "base/QuitSignal.h"
#include "core/Game.h"

namespace {

const char* const Usage =
    "Usage: tonalwayfarer [width height fullscreen refreshrate]\n"
    "       tonalwayfarer --help | --version\n"
    "\n"
    "Steer a little vehicle through a rock stage and a classical hall, collect the ten golden notes of each\n"
    "room and reach its goal.\n"
    "\n"
    "With no arguments the game opens a 1200 x 800 window at 60 Hz. Exactly four numbers set the window width,\n"
    "the height, full screen (1 selects it) and the refresh rate; any other arguments keep the defaults.\n"
    "\n"
    "  --help     print this text and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Keys: W/S drive, A/D turn, Space jump, R switch vehicle, 1/2 follow/free camera, F1 help, Esc quit.\n"
    "A gamepad works too: left stick or d-pad drive and turn, south button jump, west button switch vehicle,\n"
    "Start confirms the menu, Back shows or hides the help, the left and right shoulder buttons pick the\n"
    "follow or the free camera, the right stick looks around in the free camera.\n";

/// Answered before anything else so that a packager or a player at a terminal gets the text without a
/// display; only the lone argument counts, every other command line starts the game as it always did.
bool answeredInformationRequest(int argc, char** argv) {
    if (argc != 2) return false;
    if (std::strcmp(argv[1], "--help") == 0) {
        std::fputs(Usage, stdout);
        return true;
    }
    if (std::strcmp(argv[1], "--version") == 0) {
        std::printf("tonalwayfarer %s\n", TW_VERSION);
        return true;
    }
    return false;
}

bool isDirectory(const std::string& path) {
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool holdsGameData(const std::string& folder) {
    return isDirectory(folder + "/res") && isDirectory(folder + "/shader");
}

/// Started from a file manager or the repository root, the working directory has no data; the data lies beside
/// the executable in the build folder, or in share/games/tonalwayfarer beside the games folder once installed,
/// so move there instead of greeting the player with a screen of load errors. Both places are found relative to
/// the executable, so an installed tree works wherever it was unpacked.
void findGameData() {
    if (holdsGameData(".")) return;
    char exe[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (length <= 0) return;
    exe[length] = '\0';
    std::string folder(exe);
    folder = folder.substr(0, folder.find_last_of('/'));
    for (const std::string& candidate : {folder, folder + "/../share/games/tonalwayfarer"}) {
        char resolved[PATH_MAX];
        if (!holdsGameData(candidate) || !realpath(candidate.c_str(), resolved) || chdir(resolved) != 0) continue;
        std::printf("Tonalwayfarer: no game data in the working directory, running from %s\n", resolved);
        return;
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (answeredInformationRequest(argc, argv)) return 0;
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
