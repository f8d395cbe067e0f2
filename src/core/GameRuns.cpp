// One run after another: the time trial's lines on screen, and a new run started from the game-won screen. They
// are Game's own steps.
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

void Game::drawRunTimes() {
    trialLines.clear();
    trial.lines(FrameInput::current().touchPresent(), trialLines);
    for (const TimeTrial::Line& line : trialLines)
        text.drawAnchored(line.text, line.x, line.baseline,
                          line.rightAligned ? OnScreenText::Anchor::Right : OnScreenText::Anchor::Centre);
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
    room = 0;
    information->stage = room;
    trial.newRun();

    Player* player = activePlayer();
    if (player->info->alive) player->syncPosition();
    resetCameraPosition();
    camera->placeBehind(player->transform);
    playRoomMusic();
    // Rebuilding took time the world must not catch up.
    lastFrameTime = Clock::now();
    state.deltaTime = 0.0;
}
