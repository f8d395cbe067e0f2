// One run after another: this run's times offered to the player's records at the room switch and the win, the
// clock and the times on screen, and a new run started from the game-won screen. They are Game's own steps.
#include "core/Game.h"

#include <string>

#include "base/GameState.h"
#include "base/FrameInput.h"
#include "core/Controls.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"
#include "levels/Simpleroom.h"
#include "platform/Clock.h"
#include "scene/Player.h"
#include "ui/GameInformation.h"
#include "view/Camera.h"

namespace {
/// How long the rock room's split stays up after the switch, in world time: long enough to read two times
/// while driving off, and it waits with the world through a pause instead of running out unseen.
constexpr long long SplitShownSteps = 4 * RunClock::StepsPerSecond;

// Where the times stand, in normalised device coordinates. The cards and the note counter hold the top left
// corner, the toggle messages the line at 0.8 and the frame-rate line the middle right: the clock takes the top
// right corner above them all, the split a line of its own over the middle of the course.
constexpr float ClockRight = 0.97f;
constexpr float ClockBaseline = 0.9f;
constexpr float SplitBaseline = 0.55f;
// The game-won panel's own words run down to its thanks at -0.31 and its "Press Esc to quit" at -0.64: the times
// go between the two, the way to play again under the way to quit.
constexpr float WonTimeBaseline = -0.43f;
constexpr float WonBestBaseline = -0.53f;
constexpr float PlayAgainBaseline = -0.76f;

const char* vehicleName() { return state.characterActive ? "character" : "droid"; }
}  // namespace

void Game::keepRecords() {
    if (!records) return;
    const double now = runClock.seconds();
    const std::string vehicle = vehicleName();
    for (int kind = 0; kind < Records::KindCount; ++kind) bestBefore[kind] = records->best[kind];
    if (!state.gameWon) {
        rockSplitSeconds = now;
        switchStep = runClock.steps;
        records->offer(Records::RockRoom, now, vehicle);
    } else {
        const Records::Entry& before = bestBefore[Records::WholeGame];
        newRecord = Records::isTime(now) && (!before.held || now < before.seconds);
        records->offer(Records::WholeGame, now, vehicle);
        // A run whose clock started in the classical room has no rock split: the room's time is the whole one.
        records->offer(Records::ClassicalRoom, now - rockSplitSeconds, vehicle);
    }
    // At the win the ghost of a best run is on disk already (keepGhost runs just before this), so the records
    // written now never name a ghost that is missing.
    records->keep();
}

void Game::drawRunTimes() {
    text.drawAnchored(RunClock::format(runClock.seconds()), ClockRight, ClockBaseline, OnScreenText::Anchor::Right);

    if (switchStep >= 0 && !state.gameWon && runClock.steps - switchStep < SplitShownSteps) {
        const Records::Entry& best = bestBefore[Records::RockRoom];
        std::string split = "Rock room " + RunClock::format(rockSplitSeconds);
        if (best.held && best.seconds <= rockSplitSeconds)
            split += "   best " + RunClock::format(best.seconds);
        else if (Records::isTime(rockSplitSeconds))
            split += "   new best";
        text.drawAnchored(split, 0.0f, SplitBaseline, OnScreenText::Anchor::Centre);
    }

    if (!state.gameWon) return;
    const double whole = runClock.seconds();
    const Records::Entry& before = bestBefore[Records::WholeGame];
    text.drawAnchored("Your time " + RunClock::format(whole), 0.0f, WonTimeBaseline, OnScreenText::Anchor::Centre);
    std::string best;
    if (newRecord)
        best = before.held ? "New record! The best was " + RunClock::format(before.seconds) : "New record!";
    else if (before.held)
        best = "Best " + RunClock::format(before.seconds);
    if (!best.empty()) text.drawAnchored(best, 0.0f, WonBestBaseline, OnScreenText::Anchor::Centre);
    const char* again = FrameInput::current().touchPresent() ? "Tap to play again" : "Press Enter to play again";
    text.drawAnchored(again, 0.0f, PlayAgainBaseline, OnScreenText::Anchor::Centre);
}

void Game::startNewRunWhenAsked() {
    // A press, not a key held: the Enter that confirmed the menu, or one held over the win, starts nothing.
    const FrameInput& input = FrameInput::current();
    const bool enter = input.held(Action::Confirm) || input.tapped();
    const bool pressed = enter && !enterHeld;
    enterHeld = enter;
    if (pressed && state.gameWon) startNewRun();
}

void Game::startNewRun() {
    // The rooms leave first, taking their bodies out of the world and releasing their music; the world itself is
    // made afresh, so the new run's physics starts exactly as the first run's did.
    state.activeObjects.clear();
    state.musicChannel = nullptr;
    currentRoom = nullptr;
    delete rockRoom;
    rockRoom = nullptr;
    delete classicRoom;
    classicRoom = nullptr;
    delete introRoom;
    introRoom = nullptr;
    releaseWorld();

    createWorld();
    buildIntroRoom();
    constructRockRoom();
    buildRockRoom();
    constructClassicRoom();
    // The new objects take the normal-map and transparency toggles the player left.
    matchToggleState(state.activeObjects);

    state.resetRun();
    // The droid kept as the player's choice starts as a switch at the start does: the character stays behind.
    if (!state.characterActive) state.playerResetPending = true;
    information->stage = 0;
    runClock.reset();
    rockSplitSeconds = 0.0;
    switchStep = -1;
    newRecord = false;

    Player* player = activePlayer();
    if (player->info->alive) player->syncPosition();
    resetCameraPosition();
    camera->placeBehind(player->transform);
    playRoomMusic();
    // Rebuilding took time the world must not catch up.
    lastFrameTime = Clock::now();
    state.deltaTime = 0.0;
}
