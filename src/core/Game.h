#pragma once
// The whole run of the game: start-up in its fixed order, one frame per call, shutdown in its fixed order.
// Owns the display, camera, physics world, the shaders it loads, the rooms, the shadow map and light, the
// information overlay, the particle system and the on-screen text.
#include <btBulletDynamicsCommon.h>
#include <glm/glm.hpp>
#include <vector>

#include "core/OnScreenText.h"
#include "levels/Room.h"
#include "render/ShadowMap.h"

class Display;
class Camera;
class Shader;
class ShadowLight;
class Simpleroom;
class Rockroom;
class Classicroom;
class GameInformation;
class ParticleSystem;
class Player;
class SceneObject;
class Mesh;
class Texture;

/// Exactly four arguments set width, height, full screen (only "1") and refresh rate through atoi.
void readCommandLine(int argc, char** argv);
/// False, after one line on the error stream, when the window size or refresh rate read from the command line
/// cannot make a window (a side below 1 or above 16384, a rate below 0); checked before the window library
/// is asked for anything.
bool windowSettingsUsable();

class Game {
public:
    Game() = default;
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    /// Start-up up to and including the start menu and the music. Returns -1 to go on playing, otherwise the
    /// status main is to return with (fatal start-up failures release what the failure path says).
    int startUp(int argc, char** argv);
    /// True while the frame loop is to run another frame.
    bool running() const;
    /// One frame of the loop, every pass in order.
    void frame();
    /// Shutdown in order; does not exit (main does, with status 0).
    void shutDown();

    Player* activePlayer() const;
    Player* inactivePlayer() const;
    /// Sets the camera's position to the start point (-4, 1, 0).
    void resetCameraPosition();

    Display* display = nullptr;           ///< owned, never deleted: the process exit takes the window
    Camera* camera = nullptr;             ///< owned
    btDiscreteDynamicsWorld* world = nullptr;  ///< owned
    Shader* depthShader = nullptr;        ///< owned
    Rockroom* rockRoom = nullptr;         ///< owned; null once the room switch destroyed it
    Classicroom* classicRoom = nullptr;   ///< owned
    /// Not owned: the room being played, the rock room and then the classical room; only those own it.
    Room* currentRoom = nullptr;
    ShadowLight* light = nullptr;         ///< owned
    GameInformation* information = nullptr;  ///< owned
    ShadowMap shadowMap;
    bool startConfirmed = false;

    /// Draws every frame as the game first did (the whole shadow target cleared, the sky first, blending for
    /// every draw): the reference the picture check holds the faster passes to. Off in play.
    bool referencePasses = false;

    /// Called after each phase of a frame with the phase's name when set (the benchmark's breakdown); null in
    /// normal play.
    void (*phaseDone)(const char* phase) = nullptr;

private:
    // The passes of one frame, in order.
    void synchronisePositions();
    void shadowPass();
    void clearMainFramebuffer();
    /// The colour clear, when clearMainFramebuffer left it for later and nothing has cleared it since.
    void clearColourIfPending();
    /// The sky will give every pixel its colour this frame, and every draw before it replaces what it covers.
    bool skyCoversScreen() const;
    void stepPhysics();
    void followCamera();
    /// After the opaque pass, the sky leaves out what the stage's top hides, when the top is sure to be there.
    void drawSky(bool afterOpaque);
    void wakeGoalItem();
    void drawParticleBursts();
    void drawActiveWheels();
    void opaquePass();
    void removeCollectedNotes();
    void transparentPass();
    void drawOverlay();
    void drawText();
    void drawHelp();

    // The game-progress rules (GameProgress.cpp), called from the frame in their place.
    /// Stage 0: the change to the classical room; stage 1: the game won. Only when roomSwitchPending.
    void switchRoomOrWinGame();
    /// Under the win, every frame from the win on.
    void drawGameWonScreen();
    /// Respawn when falling (vertical speed <= -15) or on request.
    void respawnWhenFallenOrAsked();
    /// Collect sound, or else the bad-note pause and respawn.
    void playCollectSoundOrPauseAfterBadNote();

    bool noteBurstRunning() const;   ///< a collected note still sparkles this frame
    bool goalItemSparkles() const;   ///< the woken goal item sparkles this frame
    /// The stage was drawn filled and opaque in this frame's opaque pass.
    bool stageFilledDepth() const;
    void setBlending(const Texture* texture);

    void mark(const char* phase) {
        if (phaseDone) phaseDone(phase);
    }
    void depthUpload(const glm::mat4& depthVP, const glm::mat4& model);
    float cullingRadius(const SceneObject* object) const;

    OnScreenText text;
    btDbvtBroadphase* broadphase = nullptr;                          ///< owned
    btDefaultCollisionConfiguration* collisionConfiguration = nullptr;  ///< owned
    btCollisionDispatcher* dispatcher = nullptr;                     ///< owned
    btSequentialImpulseConstraintSolver* solver = nullptr;           ///< owned
    Shader* lightingShader = nullptr;  ///< owned
    Simpleroom* introRoom = nullptr;   ///< owned; built, never entered
    ParticleSystem* particles = nullptr;  ///< owned
    double lastFrameTime = 0.0;

    /// A mesh the shadow pass draws with its model matrix, gathered before the target is cleared so that the
    /// clear can stay inside what the casters cover.
    struct ShadowCaster {
        const Mesh* mesh;  ///< not owned
        glm::mat4 model;
    };
    std::vector<ShadowCaster> shadowCasters;  ///< this frame's; kept to reuse its storage
    bool colourClearPending = false;  ///< the window's colour is last frame's until clearColourIfPending()
};
