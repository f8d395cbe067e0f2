#pragma once
// A drivable vehicle: the character (four wheels) or the droid (one middle wheel, chosen by its white
// texture). Owns its wheel mesh, wheel transforms and its jump sound and audio system.
#include <string>

#include "scene/SceneObject.h"

namespace audio {
class System;
class Sound;
}

class Player : public SceneObject {
public:
    static constexpr const char* DroidTexturePath = "./res/BLENDER/Gameinformation/white.png";
    static constexpr float StartX = -2.0f, StartY = 5.0f, StartZ = 0.0f;

    Player(Mesh* mesh, Shader* shader, Texture* texture, btDynamicsWorld* world, float scale);
    virtual ~Player();

    /// The player's own controls for one world step of `seconds`, right after the step: its contacts, the
    /// pushes and turns of the held keys, the wheels' roll, and a jump, which the next step carries out. True
    /// when a drive, turn or jump key took effect in this step (what starts the run clock).
    bool updateMovement(Camera* camera, float seconds);
    /// Right before a world step: a jump decided after the last step pushes during this step.
    void beginStep();
    /// Right after a world step, before updateMovement: the jump's push ends with the one step it acts on,
    /// however many steps the same frame takes.
    void endStep();
    void respawn();
    /// The vehicle as construction left it, in `newWorld` (SceneObject::startOver): at the start, facing ahead,
    /// its wheels unturned and unrolled, no jump owed; the wheel mesh and the jump sound are kept.
    void startOver(btDynamicsWorld* newWorld);
    void placeFrontWheel(const std::string& side);
    void placeBackWheel(const std::string& side);
    void drawWheels(Camera* camera);
    void drawMiddleWheel(Camera* camera);
    void playJumpSound();

    Mesh* wheelMesh = nullptr;   ///< owned
    float wheelDrop = 0.0f;
    Transform* frontWheel = nullptr;  ///< owned
    Transform* backWheel = nullptr;   ///< owned
    float moveSpeed = 5.0f;
    float turnSpeed = 1.0f;
    float jumpStrength = 5.0f;
    int rollSign = -1;
    bool jumpPending = false;  ///< decided after a step, carried out by the next
    bool jumpInStep = false;   ///< the step under way carries the jump's push
    audio::System* jumpSystem = nullptr;  ///< owned
    audio::Sound* jumpSound = nullptr;    ///< owned

private:
    void buildPlayerBody();
};
