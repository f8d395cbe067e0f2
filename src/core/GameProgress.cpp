#include "core/GameProgress.h"

#include <chrono>
#include <thread>

#include "audio/Audio.h"
#include "base/GameState.h"
#include "core/Controls.h"
#include "core/Game.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"
#include "scene/Player.h"
#include "ui/GameInformation.h"

namespace {
constexpr float FallSpeed = -15.0f;
constexpr auto BadNotePause = std::chrono::milliseconds(1000);
}  // namespace

void applyRoomSwitch(Game& game) {
    if (!state.roomSwitchPending) return;
    if (game.information->stage != 0) {
        // The classical room's goal: the game is won and stays won, under the game-won screen.
        state.classicItemCollected = true;
        game.information->drawGameWonScreen(*game.camera);
        state.gameWon = true;
        return;
    }

    while (!state.activeObjects.empty()) state.activeObjects.erase(state.activeObjects.begin());
    if (state.musicChannel) state.musicChannel->setPaused(true);
    // The current room moves on in the same step as the rock room goes, so it never points at a deleted room.
    delete game.rockRoom;
    game.rockRoom = nullptr;
    game.currentRoom = game.classicRoom;

    game.classicRoom->buildLevel(game.lightingShader);
    state.activeObjects = game.classicRoom->getObjects();
    matchToggleState(state.activeObjects);
    state.allNotesCollected = false;
    state.collectedNotes = 0;
    state.resetNoteCounter = false;
    game.information->stage = 1;

    state.musicChannel = nullptr;
    if (game.currentRoom->soundSystem) {
        game.currentRoom->soundSystem->playSound(audio::CHANNEL_FREE, game.currentRoom->music, false,
                                                &state.musicChannel);
        game.currentRoom->soundSystem->update();
    }

    game.activePlayer()->respawn();
    game.resetCameraPosition();
    state.roomSwitchPending = false;
    state.freeCameraAnglesPending = true;
}

void applyRespawn(Game& game) {
    Player* player = game.activePlayer();
    if (player->body->getLinearVelocity().y() <= FallSpeed || state.playerResetPending) {
        state.playerResetPending = false;
        player->respawn();
        game.resetCameraPosition();
    }
}

void applyEndOfFrame(Game& game) {
    if (state.collectSoundPending) {
        audio::Channel* channel = nullptr;
        if (state.audioSystem) {
            state.audioSystem->playSound(audio::CHANNEL_FREE, state.collectSound, false, &channel);
            state.audioSystem->update();
        }
        state.collectSoundPending = false;
    } else if (state.badNoteHit) {
        state.badNoteHit = false;
        // The whole game freezes: no drawing, no input, no physics.
        std::this_thread::sleep_for(BadNotePause);
        game.activePlayer()->respawn();
        game.resetCameraPosition();
    }
}
