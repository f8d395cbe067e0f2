// tonalwayfarer-autopilot: plays the game to the end by itself.
// Usage: tonalwayfarer-autopilot [--droid] [--frames N] [--keep-playing] [--memory-report] [--switch-at N]
//                                [--shots DIR --every K] [--size W H] [--trace K]
//   --droid          starts as the droid (R before the first move)
//   --frames N       gives up after N frames (default: six minutes of play)
//   --keep-playing   goes on driving after the win until the frame limit
//   --memory-report  prints the resident memory every 1000 frames
//   --switch-at N    forces the room switch after frame N, so that a short run sees both rooms
//   --shots DIR      saves a screenshot every K frames into DIR
//   --size W H       window size (default 1200 800)
//   --trace K        prints the vehicle's position and velocity every K frames
//   --help-every K   shows the help screen in every K-th frame (pictures of it over the play)
//   --reference-passes  draws the way the game first did, as the reference for the picture check
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "Autopilot.h"
#include "Routes.h"
#include "Screenshot.h"
#include "base/GameState.h"
#include "base/Input.h"
#include "core/Game.h"
#include "platform/Clock.h"

namespace {

constexpr int MemoryReportFrames = 1000;
constexpr int WonScreenShots = 8;  ///< screenshots of the game-won screen that end a recording

/// What the screenshots need to know inside a frame: the phase hook is a plain function.
struct Screenshots {
    const Autopilot* autopilot = nullptr;
    std::string folder;
    int every = 0;
};
Screenshots screenshots;

/// The picture is taken from the back buffer when the frame is complete, just before the swap: after the swap
/// an X server without a compositor hands back a black front buffer.
void photographFinishedFrame(const char* phase) {
    const int frame = screenshots.autopilot ? screenshots.autopilot->frameNumber : 0;
    if (std::strcmp(phase, "help") != 0 || screenshots.every <= 0 || frame % screenshots.every != 0) return;
    char name[64];
    std::snprintf(name, sizeof(name), "/shot%06d.png", frame);
    saveBackBuffer(screenshots.folder + name);
}

/// Resident memory of this process in KiB, from the kernel's page counts.
long residentKiB() {
    long size = 0, resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &size, &resident) != 2) resident = 0;
        std::fclose(statm);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool readKey(int key) { return autopilotKeys().count(key) > 0; }

void usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s [--droid] [--frames N] [--keep-playing] [--memory-report] [--switch-at N] "
                 "[--shots DIR --every K] [--size W H] [--trace K] [--help-every K] [--reference-passes]\n",
                 program);
}

}  // namespace

int main(int argc, char** argv) {
    bool droid = false, keepPlaying = false, memoryReport = false, referencePasses = false;
    int frameLimit = 60 * 60 * 6;
    int every = 0, traceEvery = 0, switchAt = -1, helpEvery = 0;
    std::string shots;
    std::vector<std::string> size = {"1200", "800"};
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--droid") droid = true;
        else if (arg == "--keep-playing") keepPlaying = true;
        else if (arg == "--memory-report") memoryReport = true;
        else if (arg == "--frames" && i + 1 < argc) frameLimit = std::atoi(argv[++i]);
        else if (arg == "--switch-at" && i + 1 < argc) switchAt = std::atoi(argv[++i]);
        else if (arg == "--shots" && i + 1 < argc) shots = argv[++i];
        else if (arg == "--every" && i + 1 < argc) every = std::atoi(argv[++i]);
        else if (arg == "--trace" && i + 1 < argc) traceEvery = std::atoi(argv[++i]);
        else if (arg == "--help-every" && i + 1 < argc) helpEvery = std::atoi(argv[++i]);
        else if (arg == "--reference-passes") referencePasses = true;
        else if (arg == "--size" && i + 2 < argc) {
            size = {argv[i + 1], argv[i + 2]};
            i += 2;
        } else {
            usage(argv[0]);
            return 2;
        }
    }

    // The start menu polls Enter through the same key seam the autopilot drives.
    keyReader = readKey;
    autopilotKeys() = {key::Enter};
    std::string width = size[0], height = size[1], windowed = "0", refresh = "60";
    char* gameArgv[] = {argv[0], width.data(), height.data(), windowed.data(), refresh.data()};
    Game game;
    const int status = game.startUp(5, gameArgv);
    if (status >= 0) return status == 0 ? 1 : status;
    // The menu's first pass sees Enter and starts the game.
    Clock::set(0.0);
    if (!game.iterate() || game.phase != Game::Phase::Play) return game.exitStatus ? game.exitStatus : 1;
    autopilotKeys().clear();
    state.showHelp = false;
    game.referencePasses = referencePasses;

    Autopilot autopilot(game, rockRoute(), classicRoute());
    autopilot.traceEvery = traceEvery;
    autopilot.switchAt = switchAt;
    if (!shots.empty() && every > 0) {
        std::filesystem::create_directories(shots);
        screenshots = Screenshots{&autopilot, shots, every};
        game.phaseDone = photographFinishedFrame;
    }
    autopilot.afterFrame = [&](int frame) {
        if (helpEvery > 0) state.showHelp = (frame + 1) % helpEvery == 0;
        if (memoryReport && frame % MemoryReportFrames == 0) {
            std::printf("memory at frame %d: %ld KiB resident\n", frame, residentKiB());
            std::fflush(stdout);
        }
    };
    if (memoryReport) std::printf("memory at frame 0: %ld KiB resident\n", residentKiB());
    const bool won = autopilot.play(droid, frameLimit, keepPlaying);
    std::printf("%s after %d frames (room switch at frame %d, won at frame %d, %d bad notes, %d falls)\n",
                won ? "won" : "NOT won", autopilot.frameNumber, autopilot.roomSwitchFrame, autopilot.gameWonFrame,
                autopilot.badNotesHit, autopilot.falls);
    // A recording ends on the game-won screen, not on the last move before it.
    if (won && game.phaseDone)
        for (int i = 0; i < WonScreenShots * every && game.running(); ++i) autopilot.step();
    game.shutDown();
    // The game's destructor releases the rest, as it does in the game's own main.
    return won ? 0 : 1;
}
