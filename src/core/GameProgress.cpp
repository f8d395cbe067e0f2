// The frame loop's side of the game rules: room switch and game won, respawn, the collect sound and the
// one-second bad-note pause. They are Game's own steps, run after the world's step and before any pass draws.
#include "core/Game.h"

#include <algorithm>
#include <cmath>

#include "audio/Audio.h"
#include "base/GameState.h"
#include "core/Controls.h"
#include "platform/Clock.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"
#include "scene/Player.h"
#include "ui/GameInformation.h"
#include "view/Display.h"

namespace {
constexpr float FallSpeed = -15.0f;

/// The vehicle switched away from is no longer drawn, but its body would stay where it stands: after a switch
/// there and back, right on the start, where the chosen one is dropped onto it and comes to rest on an
/// invisible box, its shadow thrown far off by the low light. It leaves the world instead (a switch back makes
/// it a fresh body anyway), unless it still touches the chosen one: the two dropped together at start-up and
/// still parting side by side, which decides where the chosen one lands.
const char* vehicleName() { return state.characterActive ? "character" : "droid"; }

void leaveBehind(btDynamicsWorld* world, Player* left, const Player* chosen) {
    btVector3 leftLowest, leftHighest, chosenLowest, chosenHighest;
    left->body->getAabb(leftLowest, leftHighest);
    chosen->body->getAabb(chosenLowest, chosenHighest);
    if (!TestAabbAgainstAabb2(leftLowest, leftHighest, chosenLowest, chosenHighest)) world->removeRigidBody(left->body);
}
}  // namespace

void Game::switchRoomOrWinGame() {
    if (!state.roomSwitchPending) return;
    if (room != 0) {
        // The classical room's goal: the game is won and stays won, under the game-won screen. The records are
        // written once, in the frame of the win.
        const bool justWon = !state.gameWon;
        state.classicItemCollected = true;
        state.gameWon = true;
        if (justWon) trial.roomFinished(1, vehicleName());
        return;
    }

    trial.roomFinished(0, vehicleName());

    while (!state.activeObjects.empty()) state.activeObjects.erase(state.activeObjects.begin());
    if (state.musicChannel) state.musicChannel->stop();
    state.musicChannel = nullptr;
    // The rock room's bodies leave the world in the order they always did when the room was deleted here, so the
    // classical room plays as it always has; all it loaded and built stays for the next run.
    rockRoom->leaveWorld();
    currentRoom = classicRoom;

    classicRoom->enter(world, lightingShader);
    state.activeObjects = classicRoom->getObjects();
    matchToggleState(state.activeObjects);
    state.allNotesCollected = false;
    state.collectedNotes = 0;
    state.resetNoteCounter = false;
    room = 1;
    information->stage = room;

    playRoomMusic();

    activePlayer()->respawn();
    resetCameraPosition();
    state.roomSwitchPending = false;
    state.freeCameraAnglesPending = true;
}

void Game::drawGameWonScreen() {
    if (!state.gameWon) return;
    information->drawGameWonScreen(*camera);
}

void Game::respawnWhenFallenOrAsked() {
    Player* player = activePlayer();
    if (player->body->getLinearVelocity().y() <= FallSpeed || state.playerResetPending) {
        if (state.playerResetPending)
            leaveBehind(world, inactivePlayer(), player);
        else
            announce(FellMessage);
        state.playerResetPending = false;
        player->respawn();
        resetCameraPosition();
    }
}

void Game::playCollectSoundOrPauseAfterBadNote() {
    if (state.collectSoundPending) {
        audio::Channel* channel = nullptr;
        if (state.audioSystem) {
            state.audioSystem->playSound(audio::CHANNEL_FREE, state.collectSound, false, &channel);
            state.audioSystem->update();
        }
        state.collectSoundPending = false;
    } else if (state.badNoteHit) {
        state.badNoteHit = false;
        announce(BadNoteMessage);
        // The whole game freezes for the pause: the loop draws nothing and steps nothing until it is over. The
        // frame drawn now, which stays up for the second, shows the vehicle on the note it touched; it goes
        // back to the start as the pause ends (badNotePauseIteration). Nothing steps in between, so the world
        // goes on exactly as if it had gone back at once.
        pauseEnds = Clock::now() + BadNotePauseSeconds;
        trial.badNotePause();
        phase = Phase::BadNotePause;
    }
}

bool Game::badNotePauseIteration() {
    if (!running()) {
        phase = Phase::Over;
        return false;
    }
    if (pauseAsked()) {
        pause();
        return true;
    }
    const double left = badNotePauseLeft();
    if (left > 0.0) {
        display->window.waitEvents(left);
        return true;
    }
    activePlayer()->respawn();
    resetCameraPosition();
    // The world stays where the pause froze it: the paused second is not caught up.
    lastFrameTime += BadNotePauseSeconds;
    phase = Phase::Play;
    playFrame();
    return true;
}

double Game::badNotePauseLeft() const {
    if (phase != Phase::BadNotePause) return 0.0;
    return std::max(0.0, pauseEnds - Clock::now());
}
