// Program entry: find the game data, run start-up, the frame loop and shutdown (the last two in the main loop).
#include <cstdio>
#include <cstring>
#include <vector>

#include "base/QuitSignal.h"
#include "core/Game.h"
#include "base/Settings.h"
#include "trial/Records.h"
#include "platform/DataFolder.h"
#include "platform/MainLoop.h"
#include "platform/PlayerFolder.h"
#include "platform/Window.h"

namespace {

const char* const Usage =
    "Usage: tonalwayfarer [width height fullscreen refreshrate]\n"
    "       tonalwayfarer --data-dir DIR [width height fullscreen refreshrate]\n"
    "       tonalwayfarer --reset-settings [--data-dir DIR] [width height fullscreen refreshrate]\n"
    "       tonalwayfarer --render-scale auto|100|75|50 [width height fullscreen refreshrate]\n"
    "       tonalwayfarer --help | --version\n"
    "       tonalwayfarer --records [--data-dir DIR]\n"
    "\n"
    "Steer a little vehicle through a rock stage and a classical hall, collect the ten golden notes of each\n"
    "room and reach its goal. Beat your best time and race the ghost of your best run.\n"
    "\n"
    "With no arguments the game opens a 1200 x 800 window at 60 Hz. Exactly four numbers set the window width,\n"
    "the height, full screen (1 selects it) and the refresh rate; any other arguments keep the defaults.\n"
    "\n"
    "  --help          print this text and exit\n"
    "  --version       print the version and exit\n"
    "  --records       print the best times (the whole game, each room) and exit\n"
    "  --data-dir DIR  keep the player's files in DIR instead of $XDG_DATA_HOME/tonalwayfarer\n"
    "                  (~/.local/share/tonalwayfarer): the best times in records.json, the best run's\n"
    "                  path, which the ghost replays, in ghost.bin, and the settings in settings.json\n"
    "  --reset-settings  start from the default settings (volumes, look, render scale, camera, keys and\n"
    "                  buttons, frame rate, ghost, help at start); settings.json takes them at the next change\n"
    "  --render-scale auto|100|75|50\n"
    "                  draw the 3D picture at this percentage of the window's width and height and scale it\n"
    "                  up (the text and the overlay stay sharp); auto, the default, draws it smaller, down to\n"
    "                  50, while the frames take longer than the display's refresh; F2 shows the scale.\n"
    "                  It holds for this run in place of the options screen's, and is not saved\n"
    "\n"
    "Keys: W/S drive, A/D turn, Space jump, R switch vehicle, 1/2 follow/free camera, P pause and resume,\n"
    "G show or hide the ghost, F1 help, Enter play again on the game-won screen, Esc quit. The game pauses\n"
    "when its window loses the focus. O on the start menu or in the pause opens the options screen: volumes,\n"
    "look sensitivity and invert look, render scale, camera, help at start, frame rate, ghost, and the keys\n"
    "and buttons of every action, kept in settings.json in the player's folder.\n"
    "A gamepad works too: left stick or d-pad drive and turn, south button jump, west button switch vehicle,\n"
    "Start confirms the menu, pauses and resumes play and plays again once the game is won, Back shows or\n"
    "hides the help, the left and right shoulder buttons pick the follow or the free camera, the right stick\n"
    "looks around in the free camera.\n";

/// Answered before anything else so that a packager or a player at a terminal gets the text without a
/// display; only the lone argument counts (and --records with its folder), every other command line starts the
/// game as it always did.
bool answeredInformationRequest(int argc, char** argv) {
    // On a copy: the game's own command line stays as it was given.
    std::vector<char*> words(argv, argv + argc + 1);
    int wordCount = argc;
    const std::string folder = PlayerFolder::fromCommandLine(wordCount, words.data());
    if (wordCount == 2 && std::strcmp(words[1], "--records") == 0) {
        std::fputs(Records(folder).describe().c_str(), stdout);
        return true;
    }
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

}  // namespace

int main(int argc, char** argv) {
    // Taken out first, like --data-dir below, so that the window's four numbers read as they would without it.
    const bool resetSettings = Settings::resetFromCommandLine(argc, argv);
    if (answeredInformationRequest(argc, argv)) return 0;
    // Before anything loads, so that an early Ctrl+C still ends through the menu and the normal shutdown.
    installQuitSignalHandlers();
    // Named before the move to the game's data, against which a relative --data-dir would read otherwise.
    const std::string playerFolder = PlayerFolder::fromCommandLine(argc, argv);
    DataFolder::enter();
    int status = 0;
    {
        // Every way out leaves this block, so the game's destructor releases what it owns on each of them.
        // Start-up runs as the loop's first iterations: a browser's page stays responsive meanwhile and shows
        // the steps; a failed start ends the loop at its first iteration.
        Game game;
        game.trial.dataFolder = playerFolder;
        game.resetSettings = resetSettings;
        game.beginStartUp(argc, argv);
        status = MainLoop::run(Game::iterateLoop, &game);
    }
    Window::endPlatform();
    return status;
}
