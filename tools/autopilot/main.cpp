// tonalwayfarer-autopilot: plays the game to the end by itself, or draws one fixed view of it.
// Usage: tonalwayfarer-autopilot [--droid] [--frames N] [--keep-playing] [--memory-report] [--switch-at N]
//                                [--shots DIR --every K] [--size W H] [--trace K] [--paced]
//                                [--frame-times | --real-time SECONDS | --iterations] [--runs N]
//                                [--data-dir DIR]
//        tonalwayfarer-autopilot --view NAME --shot FILE [--size W H]
//        tonalwayfarer-autopilot --help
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
//   --paced          one frame per displayed frame, in a browser: the play at the speed a player sees it
//   --frame-times    times every frame of play with its GL work, per room, every 15th frame by phase, and
//                    prints them as one line `frame-times {JSON}` once the play is over (FrameTimes.h)
//   --real-time S    plays on the real clock for S seconds of wall time, the room switch halfway, and prints
//                    the world's pace as one line `world-speed {JSON}` (WorldSpeed.h)
//   --iterations     times every loop iteration from the start menu's first on, through the loading behind
//                    it, a room switch forced early, the win and play again, and prints the longest as one line
//                    `iteration-times {JSON}` (IterationTimes.h)
//   --view NAME      draws the fixed view NAME (FixedView.cpp has the list) into the PNG --shot FILE and ends
//   --runs N         plays the game N times in a row in this one process, each new run started with Enter on
//                    the game-won screen, printing each run's clock time and the resident memory after it
//   --data-dir DIR   keeps the records (and the ghost) in DIR; without it, in a fresh temporary folder removed
//                    at exit, so that the autopilot never reads a player's records nor leaves its own
// The play and the view run in the platform's main loop, so that a browser gets control back between frames;
// on the desktop that loop returns and main ends as it always did. The last line of a play says how it ended
// (a measurement's line follows it); a measurement that ends before the win still ends with status 0.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Autopilot.h"
#include "FixedView.h"
#include "FrameTimes.h"
#include "IterationTimes.h"
#include "Routes.h"
#include "RunFolder.h"
#include "Screenshot.h"
#include "WorldSpeed.h"
#include "base/GameState.h"
#include "base/Input.h"
#include "core/Game.h"
#include "trial/RunClock.h"
#include "ui/StartMenu.h"
#include "platform/Clock.h"
#include "platform/MainLoop.h"
#include "platform/ProcessMemory.h"

namespace {

constexpr int MemoryReportFrames = 1000;
constexpr int WonScreenShots = 8;  ///< screenshots of the game-won screen that end a recording

struct Options {
    bool droid = false, keepPlaying = false, memoryReport = false, referencePasses = false, paced = false;
    bool frameTimes = false;
    bool iterationTimes = false;
    double realTimeSeconds = 0.0;  ///< 0: the autopilot's own 1/60 s a frame
    int frameLimit = 60 * 60 * 6;
    int every = 0, traceEvery = 0, switchAt = -1, helpEvery = 0;
    int runs = 1;
    std::string shots, width = "1200", height = "800", dataDir;
    /// The game's --render-scale: automatic, which on the autopilot's own clock sees no frame take any time and
    /// stays at the full size; the real-clock runs choose, as a player's game does.
    std::string renderScale = "auto";
    const FixedView* view = nullptr;  ///< not owned: an entry of the views' table
    std::string viewShot;
};

/// What the loop's iterations share: a play goes from the menu's pass through the frames of play to, in a
/// recording, the frames of the game-won screen; a view takes the menu's pass and one more iteration.
struct AutopilotRun {
    enum class Stage { Menu, Play, WonScreen, View };
    const Options* options;  ///< not owned
    Game* game;              ///< not owned
    Autopilot* autopilot;    ///< not owned
    FrameTimes* frameTimes;  ///< not owned; null unless asked for
    WorldSpeed* worldSpeed;  ///< not owned; null unless asked for
    Stage stage = Stage::Menu;
    int wonScreenFramesLeft = 0;
    int runsDone = 0;
    int status = 1;  ///< what main returns once the loop is over
};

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

/// The start menu's view: the menu polls Enter when its picture is complete, before the swap, so that is
/// when it is photographed. Empty once taken.
std::string menuShot;
bool menuShotSaved = false;

bool readKey(int key) { return autopilotKeys().count(key) > 0; }

/// The menu's picture, once drawn and before it is shown, when a view of it was asked for.
void takeMenuShot() {
    if (menuShot.empty()) return;
    menuShotSaved = saveBackBuffer(menuShot);
    menuShot.clear();
}

void usage(const char* program, FILE* out) {
    std::fprintf(out,
                 "usage: %s [--droid] [--frames N] [--keep-playing] [--memory-report] [--switch-at N] "
                 "[--shots DIR --every K] [--size W H] [--trace K] [--help-every K] [--reference-passes] "
                 "[--paced] [--frame-times | --real-time SECONDS | --iterations] [--runs N] [--data-dir DIR] "
                 "[--render-scale auto|100|75|50]\n"
                 "       %s --view NAME --shot FILE [--size W H]   (views: %s)\n"
                 "--runs N wins the game N times in a row, each run started again from the game-won screen;\n"
                 "the records are kept in --data-dir DIR, or else in a temporary folder removed at exit.\n",
                 program, program, FixedView::names().c_str());
}

bool readOptions(int argc, char** argv, Options& options) {
    std::string view;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--droid") options.droid = true;
        else if (arg == "--keep-playing") options.keepPlaying = true;
        else if (arg == "--memory-report") options.memoryReport = true;
        else if (arg == "--paced") options.paced = true;
        else if (arg == "--frame-times") options.frameTimes = true;
        else if (arg == "--iterations") options.iterationTimes = true;
        else if (arg == "--real-time" && i + 1 < argc) options.realTimeSeconds = std::atof(argv[++i]);
        else if (arg == "--frames" && i + 1 < argc) options.frameLimit = std::atoi(argv[++i]);
        else if (arg == "--switch-at" && i + 1 < argc) options.switchAt = std::atoi(argv[++i]);
        else if (arg == "--shots" && i + 1 < argc) options.shots = argv[++i];
        else if (arg == "--every" && i + 1 < argc) options.every = std::atoi(argv[++i]);
        else if (arg == "--trace" && i + 1 < argc) options.traceEvery = std::atoi(argv[++i]);
        else if (arg == "--help-every" && i + 1 < argc) options.helpEvery = std::atoi(argv[++i]);
        else if (arg == "--reference-passes") options.referencePasses = true;
        else if (arg == "--runs" && i + 1 < argc) options.runs = std::atoi(argv[++i]);
        else if (arg == "--data-dir" && i + 1 < argc) options.dataDir = argv[++i];
        else if (arg == "--render-scale" && i + 1 < argc) options.renderScale = argv[++i];
        else if (arg == "--view" && i + 1 < argc) view = argv[++i];
        else if (arg == "--shot" && i + 1 < argc) options.viewShot = argv[++i];
        else if (arg == "--size" && i + 2 < argc) {
            options.width = argv[i + 1];
            options.height = argv[i + 2];
            i += 2;
        } else {
            return false;
        }
    }
    // Both measurements need every frame to themselves; frame times take the phase hook the shots use.
    if (options.frameTimes && (options.realTimeSeconds > 0.0 || !options.shots.empty())) return false;
    // The iterations' run is one of its own: from the menu, with nothing else measured or played.
    if (options.iterationTimes && (options.frameTimes || options.realTimeSeconds > 0.0 || !options.shots.empty() ||
                                   options.runs > 1 || !view.empty()))
        return false;
    // Runs in a row are whole plays to the win: no measurement, no play past the win.
    if (options.runs < 1 || (options.runs > 1 && (options.frameTimes || options.realTimeSeconds > 0.0 ||
                                                  options.keepPlaying)))
        return false;
    if (view.empty()) return options.viewShot.empty();
    options.view = FixedView::find(view);
    return options.view && !options.viewShot.empty();
}

/// The menu's pass, which sees Enter held and starts the game; false when the game did not start playing.
bool passMenu(Game& game) {
    autopilotKeys() = {key::Enter};
    Clock::set(0.0);
    const bool playing = game.iterate() && game.phase == Game::Phase::Play;
    autopilotKeys().clear();
    return playing;
}

/// Everything the play needs once the menu has started it; then the first frames (the switch to the droid).
void beginPlay(AutopilotRun& run) {
    const Options& options = *run.options;
    Game& game = *run.game;
    Autopilot& autopilot = *run.autopilot;
    state.showHelp = false;
    game.referencePasses = options.referencePasses;
    autopilot.traceEvery = options.traceEvery;
    autopilot.switchAt = options.switchAt;
    if (!options.shots.empty() && options.every > 0) {
        std::filesystem::create_directories(options.shots);
        screenshots = Screenshots{&autopilot, options.shots, options.every};
        game.phaseDone = photographFinishedFrame;
    }
    autopilot.afterFrame = [&options](int frame) {
        if (options.helpEvery > 0) state.showHelp = (frame + 1) % options.helpEvery == 0;
        if (options.memoryReport && frame % MemoryReportFrames == 0) {
            std::printf("memory at frame %d: %ld KiB resident\n", frame, ProcessMemory::residentKiB());
            std::fflush(stdout);
        }
    };
    if (options.memoryReport) std::printf("memory at frame 0: %ld KiB resident\n", ProcessMemory::residentKiB());
    autopilot.begin(options.droid);
    if (run.frameTimes) run.frameTimes->begin();
    if (run.worldSpeed) run.worldSpeed->begin(autopilot);
}

/// One frame of play, measured when asked; false once the play is over.
bool playFrame(AutopilotRun& run) {
    Autopilot& autopilot = *run.autopilot;
    const bool playing = run.frameTimes   ? run.frameTimes->step(autopilot)
                         : run.worldSpeed ? run.worldSpeed->step(autopilot)
                                          : autopilot.step();
    return playing || (run.options->keepPlaying && state.gameWon && !run.worldSpeed);
}

/// The measurement's line, after the play's; true when there was one.
bool reportMeasurement(AutopilotRun& run) {
    if (run.frameTimes) {
        run.frameTimes->end();
        std::printf("frame-times %s\n", run.frameTimes->json().c_str());
    } else if (run.worldSpeed) {
        std::printf("world-speed %s\n", run.worldSpeed->json().c_str());
    } else {
        return false;
    }
    std::fflush(stdout);
    return true;
}

/// The play's last line, which the tests read.
void reportResult(const Autopilot& autopilot, bool won) {
    std::printf("%s after %d frames (room switch at frame %d, won at frame %d, %d bad notes, %d falls)\n",
                won ? "won" : "NOT won", autopilot.frameNumber, autopilot.roomSwitchFrame, autopilot.gameWonFrame,
                autopilot.badNotesHit, autopilot.falls);
    std::fflush(stdout);
}

/// A run's clock time and the memory the process holds after it, before the play's last line.
void reportRun(const AutopilotRun& run, bool won) {
    const double seconds = run.game->trial.run.clock.seconds();
    // The switch's and the win's frames counted from the run's start: a run played again must meet them too.
    const Autopilot& autopilot = *run.autopilot;
    auto ofRun = [&autopilot](int frame) { return frame < 0 ? frame : frame - autopilot.runStartFrame; };
    std::printf("run %d: %s, clock %s (%lld steps), room switch at frame %d and win at frame %d of the run, "
                "%ld KiB resident\n",
                run.runsDone + 1, won ? "won" : "NOT won", RunClock::format(seconds).c_str(),
                run.game->trial.run.clock.steps, ofRun(autopilot.roomSwitchFrame), ofRun(autopilot.gameWonFrame),
                ProcessMemory::residentKiB());
    std::fflush(stdout);
}

/// What an iteration returns while the loop is to go on.
constexpr int GoOn = -1;

int iteratePlay(void* context) {
    AutopilotRun& run = *static_cast<AutopilotRun*>(context);
    const Options& options = *run.options;
    Game& game = *run.game;
    Autopilot& autopilot = *run.autopilot;
    switch (run.stage) {
    case AutopilotRun::Stage::Menu:
        if (!passMenu(game)) {
            run.status = game.exitStatus ? game.exitStatus : 1;
            return run.status;
        }
        beginPlay(run);
        run.stage = AutopilotRun::Stage::Play;
        return GoOn;
    case AutopilotRun::Stage::Play: {
        if (autopilot.frameNumber - autopilot.runStartFrame < options.frameLimit && game.running() &&
            playFrame(run))
            return GoOn;
        const bool won = state.gameWon;
        reportRun(run, won);
        if (won && ++run.runsDone < options.runs && game.running()) {
            // Enter on the game-won screen: the next run starts from the rock room in the same process.
            autopilot.playAgain();
            return GoOn;
        }
        autopilot.end();
        reportResult(autopilot, won);
        run.status = (reportMeasurement(run) || won) ? 0 : 1;
        // A recording ends on the game-won screen, not on the last move before it.
        if (!won || !game.phaseDone) return run.status;
        run.stage = AutopilotRun::Stage::WonScreen;
        run.wonScreenFramesLeft = WonScreenShots * options.every;
        return GoOn;
    }
    case AutopilotRun::Stage::WonScreen:
        if (run.wonScreenFramesLeft-- <= 0 || !game.running()) return run.status;
        autopilot.step();
        return GoOn;
    case AutopilotRun::Stage::View:
        break;
    }
    return run.status;
}

/// The iterations' own run: start-up from its first step, so that the menu shows while the rooms load.
struct IterationRun {
    IterationTimes* times;  ///< not owned
    int status = 1;
};

int iterateForTimes(void* context) {
    IterationRun& run = *static_cast<IterationRun*>(context);
    if (run.times->iterate()) return GoOn;
    std::printf("iteration-times %s\n", run.times->json().c_str());
    std::fflush(stdout);
    run.status = run.times->complete() ? 0 : 1;
    return run.status;
}

int iterateView(void* context) {
    AutopilotRun& run = *static_cast<AutopilotRun*>(context);
    const Options& options = *run.options;
    const FixedView& view = *options.view;
    bool saved = false;
    if (run.stage == AutopilotRun::Stage::Menu) {
        if (view.overlay == FixedView::StartMenu) menuShot = options.viewShot;
        const bool playing = passMenu(*run.game);
        if (view.overlay == FixedView::StartMenu) {
            saved = menuShotSaved;
        } else if (playing) {
            run.stage = AutopilotRun::Stage::View;
            return GoOn;
        }
    } else {
        saved = view.draw(*run.game, options.viewShot);
    }
    std::printf("view %s %s %s\n", view.name, saved ? "written to" : "NOT written to", options.viewShot.c_str());
    std::fflush(stdout);
    run.status = saved ? 0 : 1;
    return run.status;
}

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        usage(argv[0], stdout);
        return 0;
    }
    if (!readOptions(argc, argv, options)) {
        usage(argv[0], stderr);
        return 2;
    }

    // The start menu polls Enter through the same key seam the autopilot drives.
    keyReader = readKey;
    StartMenu::drawn = takeMenuShot;
    std::string windowed = "0", refresh = "60", scaleOption = "--render-scale";
    char* gameArgv[] = {argv[0], scaleOption.data(), options.renderScale.data(), options.width.data(),
                        options.height.data(), windowed.data(), refresh.data()};
    // Declared before the game, so that the folder outlives it and goes only after the game has let go of it.
    RunFolder dataFolder(options.dataDir);
    Game game;
    game.trial.dataFolder = dataFolder.path;
    // Nobody is there to press P again: the route plays on whichever window has the focus.
    game.pauseOnFocusLoss = false;
    if (options.iterationTimes) {
        if (game.beginStartUp(7, gameArgv) >= 0) return 1;
        Autopilot autopilot(game, rockRoute(), classicRoute());
        IterationTimes times(game, autopilot);
        IterationRun run{&times};
        MainLoop::run(iterateForTimes, &run,
                      options.paced ? MainLoop::Pacing::Display : MainLoop::Pacing::Unpaced);
        autopilot.end();
        game.shutDown();
        return run.status;
    }
    const int status = game.startUp(7, gameArgv);
    if (status >= 0) return status == 0 ? 1 : status;

    Autopilot autopilot(game, rockRoute(), classicRoute());
    FrameTimes frameTimes(game);
    WorldSpeed worldSpeed(game, options.realTimeSeconds);
    AutopilotRun run{&options, &game, &autopilot, options.frameTimes ? &frameTimes : nullptr,
            options.realTimeSeconds > 0.0 ? &worldSpeed : nullptr};
    // The autopilot keeps its own clock, 1/60 s a frame however long a frame takes to draw, so nothing needs
    // the display's pace unless a person is to watch.
    MainLoop::run(options.view ? iterateView : iteratePlay, &run,
                  options.paced ? MainLoop::Pacing::Display : MainLoop::Pacing::Unpaced);
    game.shutDown();
    // The game's destructor releases the rest, as it does in the game's own main.
    return run.status;
}
