#include "IterationTimes.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <set>
#include <string>

#include "Autopilot.h"
#include "base/GameState.h"
#include "core/Game.h"
#include "platform/Clock.h"
#include "platform/GLFinish.h"
#include "platform/Keys.h"

namespace {
double rounded(double v) { return std::round(v * 1000.0) / 1000.0; }
}  // namespace

IterationTimes::IterationTimes(Game& game, Autopilot& autopilot) : game(game), autopilot(autopilot) {}

void IterationTimes::add(const std::string& what, double ms) {
    ++iterations;
    if (ms <= longestMs) return;
    longestMs = ms;
    longestWhat = what;
}

bool IterationTimes::iterate() {
    // Up to the menu nothing shows: those iterations are start-up's own, measured as the time to the menu.
    if (game.phase == Game::Phase::Loading) {
        Clock::set(0.0);
        return game.iterate();
    }
    if (!playing && game.phase != Game::Phase::Menu && game.phase != Game::Phase::Play) return false;
    const WallClock::time_point start = WallClock::now();
    std::string what = "play";
    double* kept = &playMs;
    if (!playing) {
        // Enter held from the menu's first picture: play begins as soon as the menu lets it.
        autopilotKeys() = {key::Enter};
        Clock::set(0.0);
        const std::string loading = game.nextStartUpStep();
        game.iterate();
        what = loading.empty() ? "menu" : "menu, loading behind it: " + loading;
        kept = &menuMs;
        if (game.phase == Game::Phase::Play) {
            playing = true;
            autopilot.begin(false);
            autopilot.switchAt = SwitchAt;
        }
    } else if (state.gameWon && !playedAgain) {
        autopilot.playAgain();
        playedAgain = true;
        what = "play again";
        kept = &playAgainMs;
    } else {
        const int room = game.room;
        if (room == 1 && ++classicFrames == ClassicFrames) state.roomSwitchPending = true;
        autopilot.step();
        if (game.room != room) {
            what = "room switch";
            kept = &switchMs;
        } else if (state.gameWon && classicFrames == ClassicFrames) {
            what = "the win";
        }
        if (playedAgain) ++newRunFrames;
    }
    // Each iteration is charged with its own drawing: in the page finish() only flushes, and the drawing would
    // fall into whichever later iteration waits for it.
    GLFinish::wait();
    const double ms = std::chrono::duration<double, std::milli>(WallClock::now() - start).count();
    add(what, ms);
    if (kept == &menuMs) ++menuPasses;
    if (ms > *kept) {
        *kept = ms;
        if (kept == &playMs) playFrame = autopilot.frameNumber;
        if (kept == &menuMs) longestMenuPass = menuPasses;
    }
    // Before play begins the menu goes on (Enter held during the loading starts the game once the rock room is
    // ready); after that, until the new run's frames are played.
    if (!playing) return game.phase == Game::Phase::Menu;
    return game.running() && !complete();
}

std::string IterationTimes::json() const {
    nlohmann::ordered_json out;
    out["max_iteration_ms"] = rounded(longestMs);
    out["max_iteration_what"] = longestWhat;
    out["max_iteration_menu_ms"] = rounded(menuMs);
    out["max_iteration_switch_ms"] = rounded(switchMs);
    out["max_iteration_play_again_ms"] = rounded(playAgainMs);
    out["max_iteration_play_ms"] = rounded(playMs);
    out["max_iteration_play_frame"] = playFrame;
    out["max_iteration_menu_pass"] = longestMenuPass;
    out["iterations"] = iterations;
    out["width"] = state.screenWidth;
    out["height"] = state.screenHeight;
    return out.dump();
}
