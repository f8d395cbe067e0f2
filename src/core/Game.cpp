#include "core/Game.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/gtc/matrix_transform.hpp>

#include "audio/Audio.h"
#include "base/GameState.h"
#include "base/QuitSignal.h"
#include "core/Controls.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"
#include "levels/Simpleroom.h"
#include "render/Mesh.h"
#include "render/ParticleSystem.h"
#include "render/Shader.h"
#include "render/ShadowLight.h"
#include "render/Texture.h"
#include "scene/Player.h"
#include "scene/SkySphere.h"
#include "ui/GameInformation.h"
#include "ui/StartMenu.h"
#include "view/Camera.h"
#include "view/Display.h"

namespace {
const glm::vec3 CameraStart(-4.0f, 1.0f, 0.0f);
const glm::vec3 LightDirection(-0.4f, -0.6f, 0.04f);
const glm::vec4 SkyBlue(0.0f, 0.12f, 0.3f, 1.0f);
constexpr float PhysicsStep = 1.0f / 60.0f;
constexpr float NoteBurstSeconds = 0.2f;
// The window library asserts on a negative size and the X server rejects sides past 16 bits; GL drivers
// commonly draw into at most 16384 pixels a side, so nothing larger could show a picture anyway.
constexpr int MaxWindowSide = 16384;

/// Triangles are drawn filled, not as the edges that wireframe mode draws.
bool drawingFilled() {
    GLint modes[2] = {GL_FILL, GL_FILL};
    glGetIntegerv(GL_POLYGON_MODE, modes);
    return modes[0] == GL_FILL;
}

}  // namespace

void readCommandLine(int argc, char** argv) {
    if (argc != 5) return;
    state.screenWidth = std::atoi(argv[1]);
    state.screenHeight = std::atoi(argv[2]);
    state.fullscreen = std::atoi(argv[3]) == 1;
    state.refreshRate = std::atoi(argv[4]);
}

bool windowSettingsUsable() {
    if (state.screenWidth < 1 || state.screenHeight < 1 || state.screenWidth > MaxWindowSide ||
        state.screenHeight > MaxWindowSide) {
        std::fprintf(stderr, "Invalid window size %dx%d: width and height must be 1 to %d\n", state.screenWidth,
                     state.screenHeight, MaxWindowSide);
        return false;
    }
    if (state.refreshRate < 0) {
        std::fprintf(stderr, "Invalid refresh rate %d: it must be 0 or more\n", state.refreshRate);
        return false;
    }
    return true;
}

int Game::startUp(int argc, char** argv) {
    readCommandLine(argc, argv);
    if (!windowSettingsUsable()) return 1;
    display = new Display("Tonalwayfarer", state.fullscreen, state.refreshRate);
    if (int status = text.create()) return status;

    camera = new Camera(CameraStart, 45.0f, static_cast<float>(state.screenWidth) / static_cast<float>(state.screenHeight),
                        0.01f, 1200.0f, 45.0f, 0.0f);

    // btDbvtBroadphase is a good general purpose broadphase; the rest is Bullet's default rigid-body pipeline.
    broadphase = new btDbvtBroadphase();
    collisionConfiguration = new btDefaultCollisionConfiguration();
    dispatcher = new btCollisionDispatcher(collisionConfiguration);
    solver = new btSequentialImpulseConstraintSolver();
    world = new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, collisionConfiguration);
    world->setGravity(btVector3(0, -10, 0));

    audio::openSystemWithSound(&state.audioSystem, "./res/sounds/collectNote.wav", audio::MODE_DEFAULT,
                               &state.collectSound);

    lightingShader = new Shader("./shader/lightning");
    introRoom = new Simpleroom(world);
    rockRoom = new Rockroom(world);
    rockRoom->buildLevel(lightingShader);
    state.activeObjects = rockRoom->getObjects();
    classicRoom = new Classicroom(world);
    currentRoom = rockRoom;

    depthShader = new Shader("./shader/DepthRTT");
    light = new ShadowLight(LightDirection);

    Player* player = activePlayer();
    if (player->info->alive) player->syncPosition();
    camera->placeBehind(player->transform);
    glfwSetScrollCallback(display->window, scrollCallback);

    information = new GameInformation();
    information->loadResources();
    state.collectedNotes = 0;
    particles = new ParticleSystem();
    particles->initBuffers();

    startConfirmed = showStartMenu(*display, *camera);

    lastFrameTime = 0.0;
    state.deltaTime = 0.0;
    shadowMap.framebuffer = 0;
    shadowMap.depthTexture = 0;
    if (!shadowMap.create()) {
        // The frame loop cannot run without its shadow target: release what the loop would have used and
        // end normally. The shadow map itself is released with the game object.
        delete light;
        light = nullptr;
        delete depthShader;
        depthShader = nullptr;
        delete lightingShader;
        lightingShader = nullptr;
        delete camera;
        camera = nullptr;
        return 0;
    }

    state.musicChannel = nullptr;
    if (currentRoom->soundSystem) {
        currentRoom->soundSystem->playSound(audio::CHANNEL_FREE, currentRoom->music, false, &state.musicChannel);
        currentRoom->soundSystem->update();
    }

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    return -1;
}

bool Game::running() const {
    closeOnQuitSignal(display->window);
    return startConfirmed && !glfwWindowShouldClose(display->window);
}

Player* Game::activePlayer() const { return state.characterActive ? currentRoom->player : currentRoom->droid; }

Player* Game::inactivePlayer() const { return state.characterActive ? currentRoom->droid : currentRoom->player; }

void Game::resetCameraPosition() { camera->position() = CameraStart; }

void Game::frame() {
    camera->updateFrustum();
    synchronisePositions();
    mark("sync");
    shadowPass();
    mark("shadow");
    clearMainFramebuffer();
    mark("clear");
    stepPhysics();
    activePlayer()->updateMovement(display, camera);
    mark("physics");
    switchRoomOrWinGame();
    drawGameWonScreen();
    applyToggles(state.activeObjects, display);
    respawnWhenFallenOrAsked();
    followCamera();
    applyCameraControls(*camera, display);
    // With the camera, the room and the drawing mode settled, the colour clear is due only if the sky will
    // leave some pixel to it.
    if (!skyCoversScreen()) clearColourIfPending();
    mark("rules");

    // The shadow depth texture stays on unit 1 for the lit programs' shadow sampler.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap.depthTexture);

    wakeGoalItem();
    // Most of the sky is hidden behind the stage: without particles to blend over it this frame it is drawn
    // after the opaque objects instead, leaving out what the stage's top hides, and the depth test lets the
    // rest through only where nothing covers it.
    const bool skyAfterOpaque = !referencePasses && !noteBurstRunning() && !goalItemSparkles();
    if (!skyAfterOpaque) drawSky(false);
    mark("sky");
    drawParticleBursts();
    mark("particles");
    drawActiveWheels();
    opaquePass();
    removeCollectedNotes();
    mark("opaque");
    if (skyAfterOpaque) drawSky(true);  // the sky step, deferred
    mark("late sky");
    transparentPass();
    mark("translucent");
    information->settleNoteCounter();
    drawOverlay();
    mark("overlay");
    drawText();
    mark("text");
    playCollectSoundOrPauseAfterBadNote();
    drawHelp();
    mark("help");

    glfwSwapBuffers(display->window);
    glfwPollEvents();
    mark("swap");
}

void Game::synchronisePositions() {
    for (SceneObject* object : state.activeObjects)
        if (object->info->alive) object->syncPosition();
}

float Game::cullingRadius(const SceneObject* object) const {
    btVector3 size = object->mesh->size();
    return std::max(0.5f * size.x(), std::max(0.5f * size.y(), 0.5f * size.z()));
}

void Game::depthUpload(const glm::mat4& depthVP, const glm::mat4& model) {
    camera->setDepthMVP(depthVP * model);
    glUniformMatrix4fv(depthShader->depthMVPLocation(), 1, GL_FALSE, &camera->depthMVP()[0][0]);
}

void Game::shadowPass() {
    glBindFramebuffer(GL_FRAMEBUFFER, shadowMap.framebuffer);
    glViewport(0, 0, ShadowMap::Size, ShadowMap::Size);
    // Only back faces write depth, which keeps lit front faces from shadowing themselves (acne).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glUseProgram(0);
    const glm::mat4 depthVP = light->viewProjection();
    camera->setLightViewProjection(depthVP);
    shadowMap.clearWhole = referencePasses;

    // Four wheels whatever the active vehicle is: the droid's middle wheel casts from the four corners too.
    shadowCasters.clear();
    Player* player = activePlayer();
    const char* sides[2] = {"RIGHT", "LEFT"};
    for (const char* side : sides) {
        player->placeFrontWheel(side);
        shadowCasters.push_back({player->wheelMesh, player->frontWheel->getModel()});
    }
    for (const char* side : sides) {
        player->placeBackWheel(side);
        shadowCasters.push_back({player->wheelMesh, player->backWheel->getModel()});
    }

    state.renderedObjectCount = 0;
    const Mesh* hiddenMesh = inactivePlayer()->mesh;
    for (SceneObject* object : state.activeObjects) {
        if (!object->info->alive || object->alpha != 1.0f) continue;
        if (!camera->sphereInFrustum(object->transform.position, cullingRadius(object))) continue;
        if (object->mesh == hiddenMesh) continue;
        object->syncPosition();
        ++state.renderedObjectCount;
        shadowCasters.push_back({object->mesh, object->transform.getModel()});
    }

    for (const ShadowCaster& caster : shadowCasters) shadowMap.addCaster(*caster.mesh, depthVP * caster.model);
    shadowMap.clearForCasters();
    glUseProgram(depthShader->program);
    for (const ShadowCaster& caster : shadowCasters) {
        depthUpload(depthVP, caster.model);
        caster.mesh->draw();
    }
    shadowMap.finishCasters();
}

void Game::clearMainFramebuffer() {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, state.screenWidth, state.screenHeight);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glClearColor(SkyBlue.r, SkyBlue.g, SkyBlue.b, SkyBlue.a);
    // The colour clear waits until the frame knows whether the sky covers every pixel anyway; until then
    // nothing draws but the game-won panel, which clears it first. The stencil, unused, is cleared with the
    // depth: the renderer then fills whole depth-and-stencil words instead of keeping the stencil bits of each.
    colourClearPending = !referencePasses;
    glClear(referencePasses ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT : GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (glGetError() != GL_NO_ERROR) std::printf("Error occured trying to Clear Buffers (glClear)\n");
}

void Game::clearColourIfPending() {
    if (!colourClearPending) return;
    colourClearPending = false;
    glClearColor(SkyBlue.r, SkyBlue.g, SkyBlue.b, SkyBlue.a);
    glClear(GL_COLOR_BUFFER_BIT);
}

bool Game::skyCoversScreen() const {
    const SkySphere* sky = currentRoom->skySphere;
    if (!sky || !sky->texture || !sky->texture->opaque || !drawingFilled()) return false;

    // The eye well inside the closed sphere, and all of the sphere nearer than the far plane: every line of
    // sight then ends on a sky triangle facing the eye.
    float lowest[3], highest[3];
    sky->mesh->bounds(lowest, highest);
    const glm::mat4 model = sky->transform.getModel();
    float smallestScale = INFINITY, largestScale = 0.0f, inner = INFINITY, outer = 0.0f;
    for (int axis = 0; axis < 3; ++axis) {
        const float scale = glm::length(glm::vec3(model[axis]));
        smallestScale = std::min(smallestScale, scale);
        largestScale = std::max(largestScale, scale);
        inner = std::min(inner, std::min(highest[axis], -lowest[axis]));
        outer = std::max(outer, std::max(highest[axis], -lowest[axis]));
    }
    // The facets lie inside the vertices' sphere; nine tenths of the smallest half-extent stays inside them.
    inner *= 0.9f * smallestScale;
    outer *= std::sqrt(3.0f) * largestScale;
    const float fromCentre = glm::length(camera->viewerPosition() - glm::vec3(model[3]));
    if (!(fromCentre + 2.0f * camera->zNear < inner && fromCentre + outer < 0.99f * camera->zFar)) return false;

    // The sky replaces what it covers; so must every draw before it (the wheels, and the opaque objects when
    // the sky comes after them): full opacity and a texture of full alpha.
    const Player* player = activePlayer();
    if (player->alpha != 1.0f || (player->texture && !player->texture->opaque)) return false;
    for (const SceneObject* object : state.activeObjects) {
        if (object->info->alive && object->alpha == 1.0f && object->texture && !object->texture->opaque) return false;
    }
    return true;
}

void Game::stepPhysics() {
    double now = glfwGetTime();
    state.deltaTime = now - lastFrameTime;
    lastFrameTime = now;
    // At most one fixed sub-step: a long stall (the bad-note pause) advances the world by 1/60 s only.
    world->stepSimulation(static_cast<float>(state.deltaTime), 1, PhysicsStep);
}

void Game::followCamera() {
    Player* player = activePlayer();
    if (player->info->alive) player->syncPosition();
    camera->follow(player->transform);
}

void Game::drawSky(bool afterOpaque) {
    SkySphere* sky = currentRoom->skySphere;
    if (!sky) return;
    setBlending(sky->texture);
    if (afterOpaque && stageFilledDepth()) {
        const SceneObject* stage = currentRoom->stage;
        currentRoom->stageTop.update(*stage->mesh, stage->transform.getModel());
        sky->drawUnhidden(camera, currentRoom->stageTop, StageTop::seenBy(*camera, state.screenHeight));
    } else {
        sky->draw(camera);
    }
    glEnable(GL_BLEND);
}

bool Game::stageFilledDepth() const {
    // The opaque pass draws every live object at full opacity; filled, unless wireframe draws only edges.
    const SceneObject* stage = currentRoom->stage;
    if (!stage || !stage->info->alive || stage->alpha != 1.0f || stage->mesh == inactivePlayer()->mesh) return false;
    return drawingFilled() && state.screenHeight > 0;
}

bool Game::noteBurstRunning() const { return state.particleBurstActive && state.particleBurstTimer >= 0.0f; }

bool Game::goalItemSparkles() const {
    const SceneObject* item = currentRoom->specialItem;
    return item && item->info->alive;
}

void Game::setBlending(const Texture* texture) {
    // A draw at full opacity with a texture of full alpha replaces what lies behind it exactly, blended or
    // not; leaving the blend out spares the renderer reading the target back.
    if (!referencePasses && texture && texture->opaque)
        glDisable(GL_BLEND);
    else
        glEnable(GL_BLEND);
}

void Game::wakeGoalItem() {
    SceneObject* item = currentRoom->specialItem;
    if (item && state.allNotesCollected) item->info->alive = true;
}

void Game::drawParticleBursts() {
    if (noteBurstRunning()) {
        particles->update(*camera, state.particleBurstPosition, false);
        state.particleBurstTimer -= static_cast<float>(state.deltaTime);
    }
    if (goalItemSparkles()) {
        SceneObject* item = currentRoom->specialItem;
        item->syncPosition();
        particles->update(*camera, item->transform.position, true);
    }
}

void Game::drawActiveWheels() {
    if (state.characterActive)
        currentRoom->player->drawWheels(camera);
    else
        currentRoom->droid->drawMiddleWheel(camera);
}

void Game::opaquePass() {
    const Mesh* hiddenMesh = inactivePlayer()->mesh;
    for (SceneObject* object : state.activeObjects) {
        if (!object->info->alive) continue;
        if (object->alpha == 1.0f) {
            if (object->mesh != hiddenMesh) {
                setBlending(object->texture);
                object->draw(camera);
            }
        } else if (camera->sphereInFrustum(object->transform.position, cullingRadius(object))) {
            ++state.renderedObjectCount;
        }
    }
    glEnable(GL_BLEND);
}

void Game::removeCollectedNotes() {
    std::vector<SceneObject*>& objects = state.activeObjects;
    for (size_t i = 0; i < objects.size();) {
        SceneObject* object = objects[i];
        if (object->info->alive || object->info->persistent) {
            ++i;
            continue;
        }
        // Just collected: sparkle where it lay, then take it out of the world and the list.
        state.particleBurstActive = true;
        state.particleBurstTimer = NoteBurstSeconds;
        state.particleBurstPosition = object->transform.position;
        object->releasePhysics();
        objects.erase(objects.begin() + static_cast<long>(i));
    }
}

void Game::transparentPass() {
    for (SceneObject* object : state.activeObjects)
        if (object->alpha != 1.0f) object->draw(camera);
}

void Game::drawOverlay() { information->drawItems(*camera); }

void Game::drawText() {
    text.bind();
    text.drawOverlayText();
}

void Game::drawHelp() {
    if (state.showHelp) information->drawHelpScreen(*camera);
}

void Game::shutDown() {
    while (!state.activeObjects.empty()) state.activeObjects.erase(state.activeObjects.begin());
    delete introRoom;
    introRoom = nullptr;
    delete rockRoom;
    rockRoom = nullptr;
    delete classicRoom;
    classicRoom = nullptr;
    delete information;
    information = nullptr;
    delete particles;
    particles = nullptr;
    delete world;
    delete solver;
    delete dispatcher;
    delete collisionConfiguration;
    delete broadphase;
    world = nullptr;
    solver = nullptr;
    dispatcher = nullptr;
    collisionConfiguration = nullptr;
    broadphase = nullptr;
    if (state.collectSound) state.collectSound->release();
    if (state.audioSystem) {
        state.audioSystem->close();
        state.audioSystem->release();
    }
    state.collectSound = nullptr;
    state.audioSystem = nullptr;
}
