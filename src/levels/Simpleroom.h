#pragma once
// The intro room: constructed and destroyed, never built nor entered. Holds only its music.
#include "levels/Room.h"

class Simpleroom : public Room {
public:
    explicit Simpleroom(btDiscreteDynamicsWorld* world);
    virtual ~Simpleroom();
};
