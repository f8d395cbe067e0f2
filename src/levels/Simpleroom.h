#pragma once
// The intro room: constructed and destroyed, never built nor entered. Holds only its music.
#include "levels/Room.h"

class Simpleroom : public Room {
public:
    /// With its music unless `musicLater`, when openMusic() brings it in afterwards (start-up, a step apart).
    explicit Simpleroom(btDiscreteDynamicsWorld* world, bool musicLater = false);
    virtual ~Simpleroom();

    /// Decodes the intro music into the room's own sound system; once only.
    void openMusic();
};
