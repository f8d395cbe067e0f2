// tonalwayfarer-bench: frame times of the game on the renderer at hand against the floor every frame pays
// (clearing the shadow target and the window, swap and poll), alternated in blocks so that machine noise hits
// both alike; a breakdown of the frame by phase and room; start-up times and peak memory.
// Usage: tonalwayfarer-bench [--json FILE] [--frames N] [--switch-at N] [--shots DIR --every K] [--still N]
//                            [--help-screen] [--reference-passes] [--size W H] [--world-speed SECONDS] [--ghost]
//                            [--data-dir DIR]
// The help screen is off unless --help-screen keeps it on, as a player has it until F1.
// --still N plays to frame N and then measures that one view over and over, with the clock stopped and no key
// held (nothing moves): a steady figure for comparing two versions of a shader or an asset.
// --ghost (with --still N) draws that view with a best run's ghost ahead of the vehicle and the run clock, and
// without either, frame by frame in turn, and prints what the two add to the frame.
// --world-speed S plays the route on the real clock for S seconds of wall time instead and measures how many
// seconds of world time pass per second of wall time (the bad-note pauses, frozen on purpose, left out).
// --startup starts the game as a player's does, a step per loop iteration behind the menu, and times the steps
// (with --shots DIR, each menu picture drawn meanwhile is saved there).
// --data-dir DIR keeps the records of the measured play in DIR; without it, a temporary folder removed at exit.
#include "platform/GL.h"
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "../autopilot/Autopilot.h"
#include "../autopilot/Routes.h"
#include "../autopilot/RunFolder.h"
#include "../autopilot/Screenshot.h"
#include "base/GameState.h"
#include "base/Input.h"
#include "core/Game.h"
#include "platform/Clock.h"
#include "render/ShadowMap.h"
#include "trial/GhostPath.h"
#include "scene/Player.h"
#include "ui/GameInformation.h"
#include "ui/StartMenu.h"
#include "view/Display.h"

namespace {

using WallClock = std::chrono::steady_clock;
constexpr int BlockFrames = 20;       ///< frames per alternation block
constexpr int ProfileEvery = 15;      ///< every n-th game frame is a profiled one, kept out of the medians
constexpr int StillRepeats = 40;      ///< how often a still view is drawn
constexpr int GhostRepeats = 300;     ///< frames of a still view with the ghost, and as many without it
const char* const RoomNames[2] = {"rock room", "classical room"};
const char* const RoomKeys[2] = {"rock", "classic"};

WallClock::time_point processStart;
double menuShownSeconds = -1.0;

/// CPU time of every thread of the process (the renderer's worker threads included), in milliseconds. Other
/// programs on the machine barely move it, so it shows the work a change saves even on a busy machine.
double cpuMilliseconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

double secondsSince(WallClock::time_point t) { return std::chrono::duration<double>(WallClock::now() - t).count(); }
double millisecondsSince(WallClock::time_point t) {
    return std::chrono::duration<double, std::milli>(WallClock::now() - t).count();
}

/// The menu polls Enter right after drawing its first picture: that is when the menu is on screen.
bool benchKey(int key) { return autopilotKeys().count(key) > 0; }

/// Where --startup with --shots saves each menu picture it draws; empty for none.
std::string menuShotDir;
int menuShots = 0;

/// The first menu drawn: the time to the menu.
void menuDrawn() {
    if (menuShownSeconds < 0.0) menuShownSeconds = secondsSince(processStart);
    if (menuShotDir.empty()) return;
    char name[64];
    std::snprintf(name, sizeof(name), "/menu%03d.png", menuShots++);
    saveBackBuffer(menuShotDir + name);
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * (v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

void phaseDone(const char* phase);

/// Everything a frame must do whatever the scene: clear the shadow target and the window, swap, poll.
/// Reports its phases like the game's frame does.
void floorFrame(Game& game) {
    glBindFramebuffer(GL_FRAMEBUFFER, game.shadowMap.framebuffer);
    glViewport(0, 0, ShadowMap::Size, ShadowMap::Size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The game's next shadow pass must not take the cleared target for what it drew last.
    game.shadowMap.forgetContent();
    phaseDone("shadow clear");
    glViewport(0, 0, state.screenWidth, state.screenHeight);
    glClearColor(0.0f, 0.12f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    phaseDone("window clear");
    game.display->window.swapBuffers();
    game.display->window.pollEvents();
    phaseDone("swap");
}

/// Phase times of profiled frames (wall and CPU milliseconds), kept in the order the frame first reported them.
struct Breakdown {
    struct Phase {
        std::string name;
        std::vector<double> wall, cpu;
    };
    std::vector<Phase> phases;

    void add(const char* phase, double wallMs, double cpuMs) {
        for (Phase& p : phases)
            if (p.name == phase) {
                p.wall.push_back(wallMs);
                p.cpu.push_back(cpuMs);
                return;
            }
        phases.push_back({phase, {wallMs}, {cpuMs}});
    }
    const Phase* find(const std::string& name) const {
        for (const Phase& p : phases)
            if (p.name == name) return &p;
        return nullptr;
    }
    double total(bool cpu) const {
        double sum = 0.0;
        for (const Phase& p : phases) sum += percentile(cpu ? p.cpu : p.wall, 0.5);
        return sum;
    }
};

constexpr int FloorBreakdown = 2;
Breakdown breakdowns[3];  ///< the two rooms, then the floor
int profiledRoom = 0;     ///< index into breakdowns of the frame being profiled
bool profiling = false;
WallClock::time_point phaseStart;
double phaseCpuStart = 0.0;
std::string shotPath;  ///< where the frame now running is saved before its swap; empty for none

/// The frame's hook after each phase. Profiled frames finish the GL work of each phase before the clock is
/// read, so a phase is charged with what it drew and not with what an earlier one queued.
void phaseDone(const char* phase) {
    if (profiling) {
        glFinish();
        const double cpu = cpuMilliseconds();
        breakdowns[profiledRoom].add(phase, millisecondsSince(phaseStart), cpu - phaseCpuStart);
        phaseStart = WallClock::now();
        phaseCpuStart = cpu;
    }
    // "help" is the last phase before the swap.
    if (!shotPath.empty() && std::string(phase) == "help") saveBackBuffer(shotPath);
}

/// Frame times of one kind of frame: wall-clock and CPU milliseconds.
struct Series {
    std::vector<double> wall, cpu;
};

/// One floor frame: profiled ones go to the floor's breakdown, the others to its frame times.
void timeFloorFrame(Game& game, Series& floorFrames, bool profiled) {
    profiling = profiled;
    profiledRoom = FloorBreakdown;
    shotPath.clear();
    const WallClock::time_point t = phaseStart = WallClock::now();
    const double cpu = phaseCpuStart = cpuMilliseconds();
    floorFrame(game);
    glFinish();
    if (profiled) return;
    floorFrames.wall.push_back(millisecondsSince(t));
    floorFrames.cpu.push_back(cpuMilliseconds() - cpu);
}

void printTable(const Series& floorFrames, const Series gameFrames[2]) {
    const double floorMedian = percentile(floorFrames.wall, 0.5);
    std::printf("\n%-30s %10s %10s %8s %8s %10s\n", "what", "median ms", "p95 ms", "frames", "ratio", "cpu ms");
    std::printf("%-30s %10.2f %10.2f %8zu %8s %10.2f\n", "floor (clears, swap, poll)", floorMedian,
                percentile(floorFrames.wall, 0.95), floorFrames.wall.size(), "1.00", percentile(floorFrames.cpu, 0.5));
    for (int r = 0; r < 2; ++r) {
        const Series& g = gameFrames[r];
        std::printf("%-30s %10.2f %10.2f %8zu %8.2f %10.2f\n", (std::string("game: ") + RoomNames[r]).c_str(),
                    percentile(g.wall, 0.5), percentile(g.wall, 0.95), g.wall.size(),
                    floorMedian > 0.0 ? percentile(g.wall, 0.5) / floorMedian : 0.0, percentile(g.cpu, 0.5));
    }
    std::printf("\nbreakdown of a frame, median ms per phase (profiled frames: glFinish after each phase;\n"
                "cpu: time of all the process's threads, the renderer's workers included)\n");
    std::printf("  %-14s %10s %10s %10s %10s\n", "phase", "rock", "rock cpu", "classical", "class. cpu");
    // Rows in the frame's order, taken from whichever room was profiled.
    const Breakdown& order = breakdowns[breakdowns[0].phases.empty() ? 1 : 0];
    for (const Breakdown::Phase& row : order.phases) {
        std::printf("  %-14s", row.name.c_str());
        for (int r = 0; r < 2; ++r) {
            const Breakdown::Phase* p = breakdowns[r].find(row.name);
            std::printf(" %10.2f %10.2f", p ? percentile(p->wall, 0.5) : 0.0, p ? percentile(p->cpu, 0.5) : 0.0);
        }
        std::printf("\n");
    }
    std::printf("  %-14s %10.2f %10.2f %10.2f %10.2f\n", "sum", breakdowns[0].total(false), breakdowns[0].total(true),
                breakdowns[1].total(false), breakdowns[1].total(true));
    std::printf("  floor:");
    for (const Breakdown::Phase& p : breakdowns[FloorBreakdown].phases)
        std::printf(" %s %.2f (cpu %.2f);", p.name.c_str(), percentile(p.wall, 0.5), percentile(p.cpu, 0.5));
    std::printf("\n");
}

void writeJson(const std::string& path, const Series& floorFrames, const Series gameFrames[2],
               double firstPlaySeconds, double peakMB) {
    FILE* out = std::fopen(path.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "cannot write %s\n", path.c_str());
        return;
    }
    const double floorMedian = percentile(floorFrames.wall, 0.5);
    std::fprintf(out,
                 "{\n  \"floor_median_ms\": %.3f,\n  \"floor_p95_ms\": %.3f,\n  \"floor_cpu_median_ms\": %.3f,\n"
                 "  \"floor_frames\": %zu,\n",
                 floorMedian, percentile(floorFrames.wall, 0.95), percentile(floorFrames.cpu, 0.5),
                 floorFrames.wall.size());
    for (int r = 0; r < 2; ++r) {
        const char* key = RoomKeys[r];
        const Series& g = gameFrames[r];
        std::fprintf(out,
                     "  \"%s_median_ms\": %.3f,\n  \"%s_p95_ms\": %.3f,\n  \"%s_ratio\": %.3f,\n"
                     "  \"%s_cpu_median_ms\": %.3f,\n  \"%s_frames\": %zu,\n",
                     key, percentile(g.wall, 0.5), key, percentile(g.wall, 0.95), key,
                     floorMedian > 0.0 ? percentile(g.wall, 0.5) / floorMedian : 0.0, key, percentile(g.cpu, 0.5),
                     key, g.wall.size());
        for (int cpu = 0; cpu < 2; ++cpu) {
            std::fprintf(out, "  \"%s_breakdown_%s_median_ms\": {", key, cpu ? "cpu" : "wall");
            bool first = true;
            for (const Breakdown::Phase& p : breakdowns[r].phases) {
                std::fprintf(out, "%s\"%s\": %.3f", first ? "" : ", ", p.name.c_str(),
                             percentile(cpu ? p.cpu : p.wall, 0.5));
                first = false;
            }
            std::fprintf(out, "},\n");
        }
    }
    for (int cpu = 0; cpu < 2; ++cpu) {
        std::fprintf(out, "  \"floor_breakdown_%s_median_ms\": {", cpu ? "cpu" : "wall");
        bool first = true;
        for (const Breakdown::Phase& p : breakdowns[FloorBreakdown].phases) {
            std::fprintf(out, "%s\"%s\": %.3f", first ? "" : ", ", p.name.c_str(),
                         percentile(cpu ? p.cpu : p.wall, 0.5));
            first = false;
        }
        std::fprintf(out, "},\n");
    }
    std::fprintf(out, "  \"startup_menu_s\": %.3f,\n  \"startup_play_s\": %.3f,\n", menuShownSeconds,
                 firstPlaySeconds);
    std::fprintf(out, "  \"peak_rss_mb\": %.1f,\n  \"won\": %s\n}\n", peakMB, state.gameWon ? "true" : "false");
    std::fclose(out);
}

/// Plays the autopilot's route on the real clock, as a player's machine would run it, for `seconds` of wall time
/// or until the win; prints and writes the world's pace against the wall clock.
int measureWorldSpeed(Game& game, Autopilot& autopilot, double seconds, const std::string& jsonPath) {
    autopilot.realTime = true;
    Clock::useRealTime();
    const long long stepsBefore = state.worldSteps;
    const WallClock::time_point start = WallClock::now();
    double paused = 0.0;
    std::vector<double> frameMs;
    while (secondsSince(start) < seconds && !state.gameWon && game.running()) {
        const WallClock::time_point t = WallClock::now();
        const bool frozen = game.phase == Game::Phase::BadNotePause;
        autopilot.step();
        if (frozen)
            paused += secondsSince(t);
        else
            frameMs.push_back(millisecondsSince(t));
    }
    const double wall = secondsSince(start) - paused;
    const double world = static_cast<double>(state.worldSteps - stepsBefore) / 60.0;
    const double speed = wall > 0.0 ? world / wall : 0.0;
    std::printf("world speed at %dx%d: %.3f (%.2f s of world time in %.2f s of wall time, %zu frames, median frame "
                "%.2f ms, %.2f s paused after bad notes; picture at %.0f %%, %d scale changes)\n",
                state.screenWidth, state.screenHeight, speed, world, wall, frameMs.size(), percentile(frameMs, 0.5),
                paused, 100.0 * game.renderScale.scale, game.renderScale.changes);
    if (!jsonPath.empty()) {
        FILE* out = std::fopen(jsonPath.c_str(), "w");
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", jsonPath.c_str());
            return 1;
        }
        std::fprintf(out,
                     "{\n  \"width\": %d,\n  \"height\": %d,\n  \"world_speed\": %.3f,\n  \"world_seconds\": %.3f,\n"
                     "  \"wall_seconds\": %.3f,\n  \"frames\": %zu,\n  \"frame_median_ms\": %.3f,\n"
                     "  \"render_scale\": %.2f,\n  \"render_scale_changes\": %d\n}\n",
                     state.screenWidth, state.screenHeight, speed, world, wall, frameMs.size(),
                     percentile(frameMs, 0.5), game.renderScale.scale, game.renderScale.changes);
        std::fclose(out);
    }
    return 0;
}

/// The still view drawn with the ghost standing ahead of the vehicle and the run clock, and without either,
/// alternately (the order turning every pair, so that neither always follows the other); prints the medians and
/// the difference.
void measureGhost(Game& game, const std::string& shotDir) {
    const Player* player = game.activePlayer();
    const glm::vec3 forward = glm::normalize(player->transform.getForward());
    GhostPath::Sample sample;
    sample.x = player->transform.position.x + 0.9f * forward.x + 0.4f * forward.z;
    sample.y = player->transform.position.y;
    sample.z = player->transform.position.z + 0.9f * forward.z - 0.4f * forward.x;
    sample.turnAngle = player->transform.turnAngle + 0.5f;
    sample.vehicle = state.characterActive ? GhostPath::Character : GhostPath::Droid;
    sample.room = static_cast<std::uint8_t>(game.room);
    game.trial.bestRun.clear();
    game.trial.bestRun.record(1, sample);
    profiling = false;
    if (!shotDir.empty()) {
        // Photographed apart from the timed frames: reading the picture back is no part of a frame.
        shotPath = shotDir + "/ghost.png";
        game.frame();
    }
    shotPath.clear();
    Series frames[2];  ///< without, with the ghost and the clock
    for (int repeat = 0; repeat < GhostRepeats; ++repeat)
        for (int turn = 0; turn < 2; ++turn) {
            const bool shown = (repeat + turn) % 2 == 1;
            state.showGhost = shown;
            game.runTimesShown = shown;
            const WallClock::time_point t = WallClock::now();
            const double cpu = cpuMilliseconds();
            game.frame();
            glFinish();
            frames[shown].wall.push_back(millisecondsSince(t));
            frames[shown].cpu.push_back(cpuMilliseconds() - cpu);
        }
    const double without = percentile(frames[0].wall, 0.5), with = percentile(frames[1].wall, 0.5);
    const double cpuWithout = percentile(frames[0].cpu, 0.5), cpuWith = percentile(frames[1].cpu, 0.5);
    std::printf("ghost and clock in the %s, %d frames each: median without %.3f ms, with %.3f ms (%+.3f ms, %+.2f %%); "
                "cpu without %.3f ms, with %.3f ms (%+.2f %%)\n",
                RoomNames[game.room], GhostRepeats, without, with, with - without,
                without > 0.0 ? 100.0 * (with - without) / without : 0.0, cpuWithout, cpuWith,
                cpuWithout > 0.0 ? 100.0 * (cpuWith - cpuWithout) / cpuWithout : 0.0);
    game.trial.bestRun.clear();
    state.showGhost = true;
    game.runTimesShown = true;
}

/// One start as a player's game makes it: the steps one per loop iteration, from the window to the menu and on
/// behind the menu (which each iteration draws) until every step has run, each iteration timed with the step it
/// ran (wall and CPU time of all the process's threads); writes the time to the menu, the time to the end of
/// loading and the steps.
int measureStartUp(Game& game, int argc, char** argv, const std::string& jsonPath) {
    struct Step {
        std::string name;
        double wallMs, cpuMs;
    };
    std::vector<Step> steps;
    Clock::set(0.0);
    if (game.beginStartUp(argc, argv) >= 0) return 1;
    while (!game.loadingDone() || menuShownSeconds < 0.0) {
        const std::string step = game.nextStartUpStep();
        const WallClock::time_point t = WallClock::now();
        const double cpu = cpuMilliseconds();
        if (!game.iterate()) return 1;
        steps.push_back({step.empty() ? "Showing the start menu" : step, millisecondsSince(t), cpuMilliseconds() - cpu});
    }
    const double loadedSeconds = secondsSince(processStart);
    std::printf("start menu after %.3f s, everything loaded after %.3f s, %zu iterations\n", menuShownSeconds,
                loadedSeconds, steps.size());
    FILE* out = jsonPath.empty() ? nullptr : std::fopen(jsonPath.c_str(), "w");
    if (!jsonPath.empty() && !out) {
        std::fprintf(stderr, "cannot write %s\n", jsonPath.c_str());
        return 1;
    }
    if (out) std::fprintf(out, "{\n  \"startup_menu_s\": %.3f,\n  \"startup_loaded_s\": %.3f,\n  \"steps\": [",
                          menuShownSeconds, loadedSeconds);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        std::printf("  %8.2f ms (cpu %8.2f ms)  %s\n", steps[i].wallMs, steps[i].cpuMs, steps[i].name.c_str());
        if (out)
            std::fprintf(out, "%s\n    [\"%s\", %.3f, %.3f]", i ? "," : "", steps[i].name.c_str(), steps[i].wallMs,
                         steps[i].cpuMs);
    }
    if (out) {
        std::fprintf(out, "\n  ]\n}\n");
        std::fclose(out);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    processStart = WallClock::now();
    std::string jsonPath, shotDir;
    int frameLimit = 60 * 60 * 8;
    int switchAt = 0;  ///< forces the room switch after this frame, so that short runs see both rooms
    int every = 0;
    int still = 0;
    double worldSpeedSeconds = 0.0;
    std::string width = "1200", height = "800";
    std::string dataDir;
    std::string renderScale = "auto";  ///< the game's --render-scale: the ratios are measured at a fixed 100
    bool helpScreen = false;
    bool referencePasses = false;  ///< the passes as the game first drew them, for a before-and-after figure
    bool ghostCost = false;
    bool startUpOnly = false;  ///< --startup: one start to the end of loading, timed step by step, and no play
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--json" && i + 1 < argc) jsonPath = argv[++i];
        else if (arg == "--frames" && i + 1 < argc) frameLimit = std::atoi(argv[++i]);
        else if (arg == "--switch-at" && i + 1 < argc) switchAt = std::atoi(argv[++i]);
        else if (arg == "--shots" && i + 1 < argc) shotDir = argv[++i];
        else if (arg == "--every" && i + 1 < argc) every = std::atoi(argv[++i]);
        else if (arg == "--still" && i + 1 < argc) still = std::atoi(argv[++i]);
        else if (arg == "--world-speed" && i + 1 < argc) worldSpeedSeconds = std::atof(argv[++i]);
        else if (arg == "--size" && i + 2 < argc) {
            width = argv[i + 1];
            height = argv[i + 2];
            i += 2;
        }
        else if (arg == "--help-screen") helpScreen = true;
        else if (arg == "--reference-passes") referencePasses = true;
        else if (arg == "--ghost") ghostCost = true;
        else if (arg == "--startup") startUpOnly = true;
        else if (arg == "--data-dir" && i + 1 < argc) dataDir = argv[++i];
        else if (arg == "--render-scale" && i + 1 < argc) renderScale = argv[++i];
        else {
            std::fprintf(stderr,
                         "usage: %s [--json FILE] [--frames N] [--switch-at N] [--shots DIR --every K] [--still N] "
                         "[--help-screen] [--reference-passes] [--size W H] [--world-speed SECONDS] [--ghost] "
                         "[--data-dir DIR] [--render-scale auto|100|75|50] [--startup]\n",
                         argv[0]);
            return 2;
        }
    }
    if (ghostCost && still <= 0) {
        std::fprintf(stderr, "%s: --ghost measures a still view: give --still N too\n", argv[0]);
        return 2;
    }
    if (!shotDir.empty()) std::filesystem::create_directories(shotDir);

    keyReader = benchKey;
    StartMenu::drawn = menuDrawn;
    autopilotKeys() = {key::Enter};
    // The records the measured runs write go to --data-dir, or to a temporary folder removed at exit: never the
    // player's. Declared before the game, so that it outlives it.
    RunFolder dataFolder(dataDir);
    Game game;
    game.trial.dataFolder = dataFolder.path;
    // The measured frames go on whichever window has the focus.
    game.pauseOnFocusLoss = false;
    std::string windowed = "0", refresh = "60", scaleOption = "--render-scale";
    char* gameArgv[] = {argv[0], scaleOption.data(), renderScale.data(), width.data(), height.data(), windowed.data(),
                        refresh.data()};
    if (startUpOnly) {
        autopilotKeys().clear();
        menuShotDir = shotDir;
        const int status = measureStartUp(game, 7, gameArgv, jsonPath);
        game.shutDown();
        return status;
    }
    if (int status = game.startUp(7, gameArgv); status >= 0) return 1;
    // The ghost is shown and hidden frame by frame below: kept as a setting, each flip would time a disk write.
    game.settings.writing = false;
    // The menu's first pass sees Enter and starts the game.
    Clock::set(0.0);
    if (!game.iterate() || game.phase != Game::Phase::Play) return 1;
    state.showHelp = helpScreen;
    game.referencePasses = referencePasses;

    Autopilot autopilot(game, rockRoute(), classicRoute());
    if (worldSpeedSeconds > 0.0) {
        autopilot.begin(false);
        const int status = measureWorldSpeed(game, autopilot, worldSpeedSeconds, jsonPath);
        autopilot.end();
        game.shutDown();
        return status;
    }
    autopilot.begin(false);
    autopilot.step();
    const double firstPlaySeconds = secondsSince(processStart);
    game.phaseDone = phaseDone;

    Series floorFrames, gameFrames[2];
    if (still > 0) {
        while (autopilot.frameNumber < still && !state.gameWon) {
            if (switchAt > 0 && autopilot.frameNumber == switchAt && game.room == 0)
                state.roomSwitchPending = true;
            autopilot.step();
        }
        autopilotKeys().clear();
        const int stage = game.room;
        for (int repeat = 0; repeat < StillRepeats; ++repeat) {
            timeFloorFrame(game, floorFrames, false);
            timeFloorFrame(game, floorFrames, true);
            WallClock::time_point t;
            double cpu;
            for (bool profiled : {false, true}) {
                profiling = profiled;
                profiledRoom = stage;
                shotPath.clear();
                if (!shotDir.empty() && repeat == 0 && profiled) {
                    char name[64];
                    std::snprintf(name, sizeof(name), "/still%06d.png", autopilot.frameNumber);
                    shotPath = shotDir + name;
                }
                phaseStart = t = WallClock::now();
                phaseCpuStart = cpu = cpuMilliseconds();
                game.frame();
                glFinish();
                if (profiled) continue;
                gameFrames[stage].wall.push_back(millisecondsSince(t));
                gameFrames[stage].cpu.push_back(cpuMilliseconds() - cpu);
            }
        }
        // The fastest of the repeats is the least disturbed by the rest of the machine.
        std::printf("still view of frame %d, %d times; best: floor %.2f ms (cpu %.2f), game %.2f ms (cpu %.2f)\n",
                    autopilot.frameNumber, StillRepeats, percentile(floorFrames.wall, 0.0),
                    percentile(floorFrames.cpu, 0.0), percentile(gameFrames[stage].wall, 0.0),
                    percentile(gameFrames[stage].cpu, 0.0));
        std::printf("best cpu ms per phase:");
        for (const Breakdown::Phase& p : breakdowns[stage].phases)
            if (percentile(p.cpu, 0.0) >= 0.05) std::printf(" %s %.2f", p.name.c_str(), percentile(p.cpu, 0.0));
        std::printf("\n");
        if (ghostCost) measureGhost(game, shotDir);
    }
    bool playing = still == 0;
    int playedFrames = 0;
    while (playing && autopilot.frameNumber < frameLimit) {
        for (int i = 0; i < BlockFrames; ++i) timeFloorFrame(game, floorFrames, (i + 1) % ProfileEvery == 0);
        for (int i = 0; i < BlockFrames && playing && autopilot.frameNumber < frameLimit; ++i) {
            const int stage = game.room;
            const int frame = autopilot.frameNumber + 1;
            shotPath.clear();
            if (!shotDir.empty() && every > 0 && frame % every == 0) {
                char name[64];
                std::snprintf(name, sizeof(name), "/frame%06d.png", frame);
                shotPath = shotDir + name;
            }
            // A photographed frame reads the picture back: it is neither profiled nor timed.
            profiling = ++playedFrames % ProfileEvery == 0 && shotPath.empty();
            profiledRoom = stage;
            if (switchAt > 0 && frame == switchAt + 1 && stage == 0) state.roomSwitchPending = true;
            phaseStart = WallClock::now();
            phaseCpuStart = cpuMilliseconds();
            WallClock::time_point t = phaseStart;
            const double cpu = phaseCpuStart;
            playing = autopilot.step();
            glFinish();
            // Profiled and photographed frames did extra work, and the switch frame builds a room: none of
            // them is a frame of play.
            if (!profiling && shotPath.empty() && game.room == stage) {
                gameFrames[stage].wall.push_back(millisecondsSince(t));
                gameFrames[stage].cpu.push_back(cpuMilliseconds() - cpu);
            }
        }
    }
    game.phaseDone = nullptr;
    autopilot.end();

    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const double peakMB = usage.ru_maxrss / 1024.0;
    printTable(floorFrames, gameFrames);
    std::printf("\nstart-up: menu on screen %.2f s, first frame of play %.2f s\n", menuShownSeconds, firstPlaySeconds);
    std::printf("peak resident memory: %.1f MB\n", peakMB);
    std::printf("autopilot: %s at frame %d\n", state.gameWon ? "won" : "not won", autopilot.frameNumber);
    if (!jsonPath.empty()) writeJson(jsonPath, floorFrames, gameFrames, firstPlaySeconds, peakMB);
    game.shutDown();
    return 0;
}
