// tonalwayfarer-bench: frame times of the game on the renderer at hand against the floor every frame pays
// (clearing the shadow target and the window, swap and poll), alternated in blocks so that machine noise hits
// both alike; a breakdown of the frame by phase; start-up times and peak memory.
// Usage: tonalwayfarer-bench [--json FILE] [--frames N]
#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "../autopilot/Autopilot.h"
#include "../autopilot/Routes.h"
#include "core/Game.h"
#include "core/GameState.h"
#include "core/Input.h"
#include "render/ShadowMap.h"
#include "ui/GameInformation.h"
#include "view/Display.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int BlockFrames = 20;       ///< frames per alternation block
constexpr int ProfileEvery = 15;      ///< every n-th game frame is a profiled one, kept out of the medians

Clock::time_point processStart;
double menuShownSeconds = -1.0;

double secondsSince(Clock::time_point t) { return std::chrono::duration<double>(Clock::now() - t).count(); }

/// The menu polls Enter right after drawing its first picture: that is when the menu is on screen.
int benchKey(GLFWwindow*, int key) {
    if (key == GLFW_KEY_ENTER && menuShownSeconds < 0.0) menuShownSeconds = secondsSince(processStart);
    return autopilotKeys().count(key) ? GLFW_PRESS : GLFW_RELEASE;
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0.0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * (v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

/// Everything a frame must do whatever the scene: clear the shadow target and the window, swap, poll.
void floorFrame(Game& game) {
    glBindFramebuffer(GL_FRAMEBUFFER, game.shadowMap.framebuffer);
    glViewport(0, 0, ShadowMap::Size, ShadowMap::Size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, state.screenWidth, state.screenHeight);
    glClearColor(0.0f, 0.12f, 0.3f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glfwSwapBuffers(game.display->window);
    glfwPollEvents();
}

std::map<std::string, std::vector<double>> phaseTimes;
Clock::time_point phaseStart;

void timePhase(const char* phase) {
    glFinish();
    Clock::time_point now = Clock::now();
    phaseTimes[phase].push_back(std::chrono::duration<double, std::milli>(now - phaseStart).count());
    phaseStart = now;
}

}  // namespace

int main(int argc, char** argv) {
    processStart = Clock::now();
    std::string jsonPath;
    int frameLimit = 60 * 60 * 8;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--json" && i + 1 < argc) jsonPath = argv[++i];
        else if (arg == "--frames" && i + 1 < argc) frameLimit = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: %s [--json FILE] [--frames N]\n", argv[0]);
            return 2;
        }
    }

    keyReader = benchKey;
    autopilotKeys() = {GLFW_KEY_ENTER};
    Game game;
    char* gameArgv[] = {argv[0]};
    if (int status = game.startUp(1, gameArgv); status >= 0) return 1;
    state.showHelp = false;

    Autopilot autopilot(game, rockRoute(), classicRoute());
    autopilot.begin(false);
    autopilot.step();
    const double firstPlaySeconds = secondsSince(processStart);

    std::vector<double> floorMs, gameMs[2];
    bool playing = true;
    int gameFrames = 0;
    while (playing && autopilot.frameNumber < frameLimit) {
        for (int i = 0; i < BlockFrames; ++i) {
            Clock::time_point t = Clock::now();
            floorFrame(game);
            glFinish();
            floorMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        }
        for (int i = 0; i < BlockFrames && playing; ++i) {
            const int stage = game.information->stage;
            const bool profiled = ++gameFrames % ProfileEvery == 0;
            game.phaseDone = profiled ? timePhase : nullptr;
            phaseStart = Clock::now();
            Clock::time_point t = phaseStart;
            playing = autopilot.step();
            glFinish();
            if (!profiled && game.information->stage == stage)
                gameMs[stage].push_back(std::chrono::duration<double, std::milli>(Clock::now() - t).count());
        }
    }
    game.phaseDone = nullptr;
    autopilot.end();

    rusage usage;
    getrusage(RUSAGE_SELF, &usage);
    const double peakMB = usage.ru_maxrss / 1024.0;
    const double floorMedian = percentile(floorMs, 0.5);

    std::printf("\n%-34s %10s %10s %8s %8s\n", "what", "median ms", "p95 ms", "frames", "ratio");
    std::printf("%-34s %10.2f %10.2f %8zu %8s\n", "floor (clears, swap, poll)", floorMedian,
                percentile(floorMs, 0.95), floorMs.size(), "1.00");
    const char* rooms[2] = {"game: rock room", "game: classical room"};
    for (int r = 0; r < 2; ++r)
        std::printf("%-34s %10.2f %10.2f %8zu %8.2f\n", rooms[r], percentile(gameMs[r], 0.5),
                    percentile(gameMs[r], 0.95), gameMs[r].size(), percentile(gameMs[r], 0.5) / floorMedian);
    std::printf("\nbreakdown of a frame (median ms, glFinish after each phase)\n");
    for (auto& [phase, times] : phaseTimes) std::printf("  %-14s %8.2f\n", phase.c_str(), percentile(times, 0.5));
    std::printf("\nstart-up: menu on screen %.2f s, first frame of play %.2f s\n", menuShownSeconds, firstPlaySeconds);
    std::printf("peak resident memory: %.1f MB\n", peakMB);
    std::printf("autopilot: %s at frame %d\n", state.gameWon ? "won" : "not won", autopilot.frameNumber);

    if (!jsonPath.empty()) {
        FILE* out = std::fopen(jsonPath.c_str(), "w");
        if (out) {
            std::fprintf(out, "{\n  \"floor_median_ms\": %.3f,\n  \"floor_p95_ms\": %.3f,\n", floorMedian,
                         percentile(floorMs, 0.95));
            const char* keys[2] = {"rock", "classic"};
            for (int r = 0; r < 2; ++r)
                std::fprintf(out,
                             "  \"%s_median_ms\": %.3f,\n  \"%s_p95_ms\": %.3f,\n  \"%s_ratio\": %.3f,\n"
                             "  \"%s_frames\": %zu,\n",
                             keys[r], percentile(gameMs[r], 0.5), keys[r], percentile(gameMs[r], 0.95), keys[r],
                             percentile(gameMs[r], 0.5) / floorMedian, keys[r], gameMs[r].size());
            std::fprintf(out, "  \"breakdown_median_ms\": {");
            bool first = true;
            for (auto& [phase, times] : phaseTimes) {
                std::fprintf(out, "%s\"%s\": %.3f", first ? "" : ", ", phase.c_str(), percentile(times, 0.5));
                first = false;
            }
            std::fprintf(out, "},\n  \"startup_menu_s\": %.3f,\n  \"startup_play_s\": %.3f,\n", menuShownSeconds,
                         firstPlaySeconds);
            std::fprintf(out, "  \"peak_rss_mb\": %.1f,\n  \"won\": %s\n}\n", peakMB, state.gameWon ? "true" : "false");
            std::fclose(out);
        }
    }
    game.shutDown();
    return 0;
}
