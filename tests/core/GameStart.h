#pragma once
// Starting the real game for a test: fresh game-wide state, a small window, and the menu passed with Enter on the
// game's clock at 0, as the autopilot does.
#include <GLFW/glfw3.h>

#include <string>

#include "base/GameState.h"
#include "base/HeldKeys.h"
#include "core/Game.h"
#include "platform/Clock.h"

/// What `run(argc, argv)` returns, given the command line main gets for a `width` x `height` window (not full
/// screen) at 60 Hz.
template <typename Run>
int withWindowCommandLine(int width, int height, Run run) {
    std::string name = "tonalwayfarer", w = std::to_string(width), h = std::to_string(height), windowed = "0",
                refresh = "60";
    char* argv[] = {name.data(), w.data(), h.data(), windowed.data(), refresh.data()};
    return run(5, argv);
}

/// Start-up up to the menu in a `width` x `height` window, with Enter held for the menu's first pass. True when
/// the game reached its menu.
inline bool startToMenu(Game& game, HeldKeys& keys, int width, int height) {
    state.reset();
    keys.press(GLFW_KEY_ENTER);
    return withWindowCommandLine(width, height, [&game](int argc, char** argv) { return game.startUp(argc, argv); }) ==
           -1;
}

/// The goal of the room being played, touched through the seam its contact uses: the next frame switches to the
/// classical room, or wins the game there. Every test that finishes a room goes through here.
inline void reachRoomGoal() { state.roomSwitchPending = true; }

/// The menu's first pass, on the game's clock at 0: it sees Enter and play begins. True when the loop goes on.
inline bool passMenu(Game& game, HeldKeys& keys) {
    Clock::set(0.0);
    const bool goesOn = game.iterate();
    keys.release(GLFW_KEY_ENTER);
    return goesOn;
}
