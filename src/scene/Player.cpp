#include "scene/Player.h"

#include "platform/GL.h"
#include <cmath>

#include "audio/Audio.h"
#include "base/GameState.h"
#include "base/FrameInput.h"
#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "view/Camera.h"

namespace {
const char* const CharacterWheelPath = "./res/BLENDER/Character/wheel.dae";
const char* const DroidWheelPath = "./res/BLENDER/Character/wheel1.dae";
const char* const JumpSoundPath = "./res/sounds/jump.wav";

/// The character's wheels hang this far below its body's origin; the droid's wheel sits at the origin.
constexpr float CharacterWheelDrop = -0.09297f;
/// The body box is lower than the model so that the wheels, not the box, seem to touch the ground.
constexpr float BodyHeightCut = 0.15f;
/// Distance of each side wheel from the body's origin, along the diagonal of heading and side.
constexpr float WheelOffset = 0.05f;
/// Jumping is allowed only when not already rising faster than this.
constexpr float MaxJumpRise = 0.1f;
/// The jump force acts during one 1/60 s step, so this factor turns it into a velocity of jumpStrength.
constexpr float JumpForceFactor = 60.0f;

glm::vec3 diagonal(const glm::vec3& heading, const glm::vec3& up) {
    glm::vec3 side = glm::normalize(glm::cross(heading, up));
    return glm::normalize(heading + side);
}

/// Position of a side wheel for `heading` (the front or the back direction), or false for an unknown side.
bool sideWheelPosition(const glm::vec3& p, const glm::vec3& heading, const std::string& side, float drop,
                       glm::vec3& out) {
    glm::vec3 d;
    if (side == "RIGHT") {
        d = diagonal(heading, glm::vec3(0.0f, 1.0f, 0.0f));
    } else if (side == "LEFT") {
        d = diagonal(heading, glm::vec3(0.0f, -1.0f, 0.0f));
    } else {
        return false;
    }
    out = p + WheelOffset * d + glm::vec3(0.0f, drop, 0.0f);
    return true;
}

bool held(Action action) { return FrameInput::current().held(action); }
}  // namespace

Player::Player(Mesh* mesh, Shader* shader, Texture* texture, btDynamicsWorld* world, float scale)
    : SceneObject(mesh, shader, texture, world, scale, 0) {
    btVector3 size = mesh->size() * scale;
    size.setY(size.y() - BodyHeightCut);
    shape = new btBoxShape(size / 2.0f);
    buildPlayerBody();

    bool droid = texture && texture->getPath() == DroidTexturePath;
    wheelMesh = new Mesh(droid ? DroidWheelPath : CharacterWheelPath);
    wheelDrop = droid ? 0.0f : CharacterWheelDrop;

    frontWheel = new Transform(glm::vec3(0.0f), glm::vec3(1.0f));
    backWheel = new Transform(glm::vec3(0.0f), glm::vec3(1.0f));

    // Each player has its own audio system; results are not checked (a missing file just stays silent).
    audio::openSystemWithSound(&jumpSystem, JumpSoundPath, audio::MODE_DEFAULT, &jumpSound);
}

Player::~Player() {
    releasePhysics();
    delete info;
    info = nullptr;
    delete wheelMesh;
    delete frontWheel;
    delete backWheel;
    if (jumpSound) jumpSound->release();
    if (jumpSystem) jumpSystem->release();
}

void Player::buildPlayerBody() {
    buildBody(shape, BodyRecipe{1.0f, glm::vec3(StartX, StartY, StartZ), true, Character});
}

bool Player::updateMovement(Camera* camera, float seconds) {
    ContactSensorCallback sensor(body, info);
    world->contactTest(body, sensor);

    // A fresh body is still falling onto the stage: no control until it has landed somewhere. In free
    // camera mode the same keys fly the camera instead.
    if (!info->touched || !camera->followMode) return false;

    glm::vec3 f = glm::normalize(transform.getForward());
    btVector3 forward(f.x, f.y, f.z);
    const btVector3 centre(0.0f, 0.0f, 0.0f);

    bool acted = false;
    if (held(Action::DriveForward)) {
        acted = true;
        body->activate(true);
        body->applyImpulse(forward * (seconds * moveSpeed), centre);
        rollSign = -1;
    }
    if (held(Action::DriveBack)) {
        acted = true;
        body->activate(true);
        body->applyImpulse(-forward * (seconds * moveSpeed), centre);
        rollSign = 1;
    }

    // Turning changes only the pictures' heading; the velocity keeps its direction, which gives the drift.
    float turn = 0.0f;
    if (held(Action::TurnLeft)) {
        turn = seconds * turnSpeed;
    } else if (held(Action::TurnRight)) {
        turn = -seconds * turnSpeed;
    }
    if (turn != 0.0f) {
        acted = true;
        rollSign = -1;
        transform.turnAngle += turn;
        frontWheel->turnAngle += turn;
        backWheel->turnAngle += turn;
    }

    btVector3 velocity = body->getLinearVelocity();
    float roll = rollSign * seconds * (std::fabs(velocity.x()) + std::fabs(velocity.z())) * moveSpeed;
    frontWheel->rollAngle += roll;
    backWheel->rollAngle += roll;

    if (held(Action::Jump) && velocity.y() <= MaxJumpRise && info->canJump) {
        info->canJump = false;
        body->activate(true);
        playJumpSound();
        jumpPending = true;
        acted = true;
    }
    return acted;
}

void Player::beginStep() {
    if (!jumpPending) return;
    jumpPending = false;
    jumpInStep = true;
    body->activate(true);
    body->applyForce(btVector3(0.0f, jumpStrength * JumpForceFactor, 0.0f), btVector3(0.0f, 0.0f, 0.0f));
}

void Player::endStep() {
    if (!jumpInStep) return;
    jumpInStep = false;
    // Bullet keeps a step's forces for every further step of the same call: only gravity may stay.
    body->clearForces();
    body->applyGravity();
}

void Player::respawn() {
    world->removeRigidBody(body);
    delete body->getMotionState();
    delete body;
    body = nullptr;
    delete info;
    info = nullptr;
    // The shape is kept: the new body is the same box at the start position, with a fresh record so that
    // the player waits for a new landing before it obeys the keys.
    buildPlayerBody();
    jumpPending = false;
    jumpInStep = false;
}

void Player::startOver(btDynamicsWorld* newWorld) {
    SceneObject::startOver(newWorld);
    *frontWheel = Transform(glm::vec3(0.0f), glm::vec3(1.0f));
    *backWheel = Transform(glm::vec3(0.0f), glm::vec3(1.0f));
    rollSign = -1;
    jumpPending = false;
    jumpInStep = false;
}

void Player::placeFrontWheel(const std::string& side) {
    if (side == "MIDDLE") {
        frontWheel->position = transform.position;
        return;
    }
    glm::vec3 f = glm::normalize(transform.getForward());
    sideWheelPosition(transform.position, f, side, wheelDrop, frontWheel->position);
}

void Player::placeBackWheel(const std::string& side) {
    glm::vec3 b = -glm::normalize(transform.getForward());
    sideWheelPosition(transform.position, b, side, wheelDrop, backWheel->position);
}

void Player::drawWheels(Camera* camera) {
    shader->useWith(texture->id);

    static const char* const sides[2] = {"RIGHT", "LEFT"};
    for (const char* side : sides) {
        placeFrontWheel(side);
        shader->update(*frontWheel, *camera, alpha);
        wheelMesh->draw();
    }
    for (const char* side : sides) {
        placeBackWheel(side);
        shader->update(*backWheel, *camera, alpha);
        wheelMesh->draw();
    }
    glUseProgram(0);
}

void Player::drawMiddleWheel(Camera* camera) {
    shader->useWith(texture->id);
    if (normalMap) {
        Texture* bound = normalMappingOn ? normalMap : defaultNormalMap;
        if (bound) bound->bindNormalMap();
    }
    placeFrontWheel("MIDDLE");
    shader->update(*frontWheel, *camera, alpha);
    wheelMesh->draw();
    glUseProgram(0);
}

void Player::playJumpSound() {
    if (!jumpSystem) return;
    audio::Channel* channel = nullptr;
    jumpSystem->playSound(audio::CHANNEL_FREE, jumpSound, false, &channel);
    jumpSystem->update();
}
