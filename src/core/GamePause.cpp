// The player's pause: P (or the gamepad's Start) and a lost focus freeze play; P again plays on. Like the
// bad-note pause it is a state of the main loop: its iterations wait for events, step nothing and draw the frozen
// picture again only when it was lost.
#include "core/Game.h"

#include "audio/Audio.h"
#include "base/GameState.h"
#include "base/FrameInput.h"
#include "platform/Clock.h"
#include "platform/Mouse.h"
#include "view/Display.h"

namespace {
/// How long a paused iteration sleeps at most: a gamepad brings no events to end the wait, so its Start is seen
/// within this time. Keys and the window's own events end the wait at once.
constexpr double PausedWaitSeconds = 0.1;
}  // namespace

bool Game::pauseKeyPressed() {
    const bool held = FrameInput::current().held(Action::Pause);
    const bool pressed = held && !pauseKeyHeld;
    pauseKeyHeld = held;
    return pressed;
}

bool Game::pauseAsked() {
    // Both are taken every time, so that neither a press nor a lost focus waits to act later.
    const bool pressed = pauseKeyPressed();
    const bool focusLost = display->window.takeFocusLoss() && pauseOnFocusLoss;
    // A phone turned upright waits, and plays on by itself once turned back.
    const bool turned = FrameInput::current().portrait();
    turnAsked = turned && !pressed && !focusLost;
    return pressed || focusLost || turned;
}

void Game::pause() {
    // The game-won screen has nothing to pause: Start there is Enter, to play again.
    if ((phase != Phase::Play && phase != Phase::BadNotePause) || state.gameWon) return;
    // A bad-note pause caught half way keeps what it has left for after the player's pause: the penalty stays one
    // second of frozen play however the two overlap.
    pausedPhase = phase;
    pausedByTurn = turnAsked;
    turnAsked = false;
    badNotePauseLeftAtPause = badNotePauseLeft();
    if (state.musicChannel) state.musicChannel->setPaused(true);
    phase = Phase::Paused;
    // The paused screen's options line is clicked with a pointer of its own.
    Mouse::freePointer(true);
    drawPausedFrame();
}

void Game::resume() {
    if (phase != Phase::Paused) return;
    pausedByTurn = false;
    if (state.musicChannel) state.musicChannel->setPaused(false);
    // The world goes on from now: the paused time is not caught up, and at most one frame's time is stepped in
    // the first frame after.
    const double now = Clock::now();
    lastFrameTime = now;
    if (pausedPhase == Phase::BadNotePause) {
        pauseEnds = now + badNotePauseLeftAtPause;
        // The bad-note pause gives its second back to the frame time when it ends; the world then goes on from
        // the moment it ends.
        lastFrameTime = pauseEnds - BadNotePauseSeconds;
    }
    // A focus lost while paused has nothing left to pause, and the mouse moved meanwhile does not turn the free
    // camera in one jump.
    display->window.takeFocusLoss();
    Mouse::freePointer(false);
    Mouse::recentre();
    phase = pausedPhase;
}

bool Game::pausedIteration() {
    if (!running()) {
        phase = Phase::Over;
        return false;
    }
    display->window.takeFocusLoss();
    if (options) {
        // Followed while the options show, so that a P held there does not play on when they close.
        pauseKeyPressed();
        optionsIteration();
        display->window.waitEvents(PausedWaitSeconds);
        return true;
    }
    if (!FrameInput::current().portrait() && optionsAskedInPause()) {
        // P pressed meanwhile is not a resume waiting behind the options.
        pauseKeyPressed();
        openOptions();
        drawPausedFrame();
        return true;
    }
    const FrameInput& input = FrameInput::current();
    const bool pressed = pauseKeyPressed();
    // Upright, nothing plays on; turned back, a pause that the turn alone began ends by itself.
    if (!input.portrait() && (pressed || input.tapped() || pausedByTurn)) {
        resume();
        return true;
    }
    if (pressed) pausedByTurn = false;
    if (display->window.takeRedrawRequest() || state.screenWidth != pausedWidth || state.screenHeight != pausedHeight)
        drawPausedFrame();
    // The next iteration's snapshot sees what arrives meanwhile.
    display->window.waitEvents(PausedWaitSeconds);
    return true;
}

void Game::drawPausedFrame() {
    display->window.takeRedrawRequest();
    pausedWidth = state.screenWidth;
    pausedHeight = state.screenHeight;
    playFrame();
}
