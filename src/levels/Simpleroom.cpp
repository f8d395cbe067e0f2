#include "levels/Simpleroom.h"

Simpleroom::Simpleroom(btDiscreteDynamicsWorld* world, bool musicLater) : Room(world) {
    if (!musicLater) openMusic();
}

void Simpleroom::openMusic() {
    if (!soundSystem) openAudio("./res/sounds/intro.mp3");
}

Simpleroom::~Simpleroom() {
    // Never built: only the player resources of the base and the music are there to release.
    releaseRoomContent();
}
