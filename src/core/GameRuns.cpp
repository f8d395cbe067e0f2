// One run after another: the time trial's lines on screen, and a new run started from the game-won screen. They
// are Game's own steps.
#include "core/Game.h"

#include <string>

#include "base/GameState.h"
#include "base/FrameInput.h"
#include "audio/Audio.h"
#include "core/Controls.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"
#include "platform/Clock.h"
#include "render/ParticleSystem.h"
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
    // The rooms are reset in place: nothing is loaded again. What is cheap is made afresh in its first order, so
    // that the new run's physics is exactly the first run's: a new world, every body of the rock room made anew
    // and entering it as at start-up, the collected notes back. What is expensive stays: meshes, textures,
    // shaders, the collision shapes with their triangle trees, the music. The room played leaves the old world
    // before it goes; the classical room, left out until the switch, enters the new one there.
    state.activeObjects.clear();
    if (state.musicChannel) state.musicChannel->stop();
    state.musicChannel = nullptr;
    rockRoom->leaveWorld();
    classicRoom->leaveWorld();
    releaseWorld();

    createWorld();
    rockRoom->startOver(world, lightingShader);
    currentRoom = rockRoom;
    state.activeObjects = rockRoom->getObjects();
    // The new objects take the normal-map and transparency toggles the player left.
    matchToggleState(state.activeObjects);
    // The screens play from their first picture and the sparkles from their first, as in the first run.
    state.animationClock = 0.0;
    particles->startOver();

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
    // The frame of the new run steps nothing: the world starts now, as it does when the menu starts the game.
    lastFrameTime = Clock::now();
    state.deltaTime = 0.0;
}
