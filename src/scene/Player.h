#pragma once
// A drivable vehicle: the character (four wheels) or the droid (one middle wheel, chosen by its white
// texture). Owns its wheel mesh, wheel transforms and its jump sound and audio system.
#include <string>

#include "scene/SceneObject.h"

class Display;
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

    void updateMovement(Display* display, Camera* camera);
    void respawn();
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
    audio::System* jumpSystem = nullptr;  ///< owned
    audio::Sound* jumpSound = nullptr;    ///< owned

private:
    void buildPlayerBody();
};
