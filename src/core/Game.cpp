#include "core/Game.h"

#include "platform/GL.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstdlib>
#include <string>
#include <glm/gtc/matrix_transform.hpp>

#include "audio/Audio.h"
#include "base/GameState.h"
#include "base/FrameInput.h"
#include "base/QuitSignal.h"
#include "core/Controls.h"
#include "platform/Clock.h"
#include "platform/GLFinish.h"
#include "platform/Mouse.h"
#include "platform/PageSeam.h"
#include "platform/Window.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"
#include "levels/Simpleroom.h"
#include "render/Mesh.h"
#include "render/ParticleSystem.h"
#include "render/Shader.h"
#include "render/ShadowLight.h"
#include "render/Texture.h"
#include "scene/Note.h"
#include "scene/ObjectInfo.h"
#include "scene/Player.h"
#include "scene/SkySphere.h"
#include "ui/GameInformation.h"
#include "ui/OptionsScreen.h"
#include "ui/StartMenu.h"
#include "view/Camera.h"
#include "view/Display.h"

namespace {
const glm::vec4 SkyBlue(0.0f, 0.12f, 0.3f, 1.0f);
constexpr float PhysicsStep = 1.0f / 60.0f;
/// Steps the world may take in one frame to keep real time: down to 15 frames a second. Below that the game
/// slows down rather than spend ever longer frames catching up.
constexpr int MaxStepsPerFrame = 4;
constexpr float NoteBurstSeconds = 0.2f;
/// The "Paused" line: larger than the other lines, centred at the top, where neither the vehicle the camera
/// follows, the item cards and note counter at the left, the toggle messages at the right nor the help panel's
/// title draw.
constexpr float PausedLineY = 0.87f;
constexpr float PausedLineScale = 1.6f;
/// The start menu's loading line: at the top of the card, clear of the options' line at its foot.
constexpr float LoadingLineY = 0.9f;
/// The most of the window's width (2 in normalised device coordinates) the loading line may take.
constexpr float LoadingLineWidth = 1.9f;
/// No line of text is drawn smaller than this many of the page's layout pixels (a phone's CSS pixels).
constexpr float MinLineLayoutPixels = 12.0f;

}  // namespace

const glm::vec3 Game::CameraStart(-4.0f, 1.0f, 0.0f);

int Game::iterateLoop(void* game) {
    Game* running = static_cast<Game*>(game);
    if (running->iterate()) return -1;
    running->shutDown();
    return running->exitStatus;
}

bool Game::iterate() {
    // Every source is read once, here; the rest of the iteration reads this snapshot.
    FrameInput::current().sample();
    quitWhenAsked();
    const bool goesOn = runPhase();
    tellPage();
    return goesOn;
}

void Game::tellPage() {
    const char* screen = "loading";
    if (options)
        screen = "options";
    else if (phase == Phase::Menu)
        screen = "menu";
    else if (phase == Phase::Paused)
        screen = "paused";
    else if (phase == Phase::Play || phase == Phase::BadNotePause)
        screen = state.gameWon ? "won" : state.showHelp ? "help" : "play";
    else if (phase == Phase::Over)
        screen = "over";
    if (screen != toldScreen) {
        toldScreen = screen;
        PageSeam::showScreen(screen);
    }
    // Whatever changed a binding (the options screen, a settings file read at start), the page hears of it
    // before the next key: the keys it keeps from the browser are the ones the game reads.
    if (keysTold && Bindings::current() == toldBindings) return;
    keysTold = true;
    toldBindings = Bindings::current();
    std::vector<int> keys;
    for (int i = 0; i < ActionCount; ++i)
        for (int key : toldBindings.of(static_cast<Action>(i)).keys) keys.push_back(key);
    // The options screen's own moves (the arrows, Backspace, O) are the game's too, whatever is bound.
    for (int i = 0; i < ScreenMoveCount; ++i)
        for (int key : Bindings::screenMove(static_cast<ScreenMove>(i)).keys) keys.push_back(key);
    PageSeam::keepKeys(keys);
}

void Game::reportToTestPage() {
    if (!pageTesting) return;
    if (PageSeam::takeWinRequest()) winRequested = true;
    // Straight to the win: each room is taken as finished, the rock room's switch first.
    if (winRequested && !state.gameWon) state.roomSwitchPending = true;
    if (state.gameWon) winRequested = false;
    PageReport report;
    const btVector3 at = activePlayer()->body->getWorldTransform().getOrigin();
    report.x = at.x();
    report.y = at.y();
    report.z = at.z();
    report.notes = state.collectedNotes;
    report.worldSteps = state.worldSteps;
    report.stage = room;
    report.won = state.gameWon;
    report.lineLayoutPixels = state.overlayScale * OnScreenText::LineHeight / display->window.drawnPerLayoutPixel();
    const glm::vec3 facing = activePlayer()->transform.getForward();
    report.forwardX = facing.x;
    report.forwardZ = facing.z;
    float nearest = INFINITY;
    for (const Note* note : currentRoom->notes) {
        if (!note->info->alive || note->info->kind != GoodNote) continue;
        const btVector3 place = note->body->getWorldTransform().getOrigin();
        const float away = (place - at).length();
        if (away >= nearest) continue;
        nearest = away;
        report.goodNoteLeft = true;
        report.goodNoteX = place.x();
        report.goodNoteZ = place.z();
    }
    PageSeam::report(report);
}

bool Game::runPhase() {
    if (phase != Phase::Loading && phase != Phase::Over) followDrawableSize();
    switch (phase) {
    case Phase::Loading:
        return runStartUpStep() < 0;
    case Phase::Menu:
        return menuIteration();
    case Phase::BadNotePause:
        return badNotePauseIteration();
    case Phase::Paused:
        return pausedIteration();
    case Phase::Play:
        if (!running()) break;
        if (pauseAsked()) {
            pause();
            return true;
        }
        playFrame();
        // What start-up still loads (the classical hall's files, after an early start) comes between frames.
        return runStartUpStep() < 0;
    case Phase::Over:
        break;
    }
    phase = Phase::Over;
    return false;
}

void Game::followDrawableSize() {
    int width = 0, height = 0;
    display->window.drawableSize(&width, &height);
    // A hidden or minimised drawable has nothing to draw into: the last size stands.
    if (width < 1 || height < 1 || (width == state.screenWidth && height == state.screenHeight)) return;
    state.screenWidth = width;
    state.screenHeight = height;
    camera->aspectRatio = static_cast<float>(width) / static_cast<float>(height);
    state.overlayScale = std::min(static_cast<float>(width) / static_cast<float>(openedWidth),
                                  static_cast<float>(height) / static_cast<float>(openedHeight));
    // On a small page (a phone held sideways) the lines keep a readable size on the page itself.
    const float readable = MinLineLayoutPixels * display->window.drawnPerLayoutPixel() / OnScreenText::LineHeight;
    state.overlayScale = std::max(state.overlayScale, readable);
    // The frame sets the viewport itself; the menu's passes draw into the one this leaves.
    glViewport(0, 0, width, height);
}

bool Game::menuIteration() {
    // One more step behind the menu (or the options over it), before the menu shows how far start-up has come.
    if (runStartUpStep() >= 0) return false;
    if (options && !display->window.shouldClose()) return optionsIteration();
    StartMenu::Outcome outcome = StartMenu::Start;
    if (!startRequested || !readyToPlay()) {
        closeOnQuitSignal(&display->window);
        if (display->window.shouldClose()) {
            outcome = StartMenu::Close;
        } else {
            menu->draw(*camera);
            drawLoadingLine();
            outcome = menu->show(display->window, readyToPlay());
            if (menu->startAsked && !readyToPlay()) startRequested = true;
        }
    }
    if (outcome == StartMenu::Options) {
        openOptions();
        return true;
    }
    if (outcome == StartMenu::Waiting) return true;
    delete options;
    options = nullptr;
    delete menu;
    menu = nullptr;
    startConfirmed = outcome == StartMenu::Start;
    if (!startConfirmed || !beginPlay()) {
        phase = Phase::Over;
        return false;
    }
    phase = Phase::Play;
    return true;
}

bool Game::beginPlay() {
    // The time spent in the menu is not caught up: the world starts now.
    lastFrameTime = Clock::now();
    state.deltaTime = 0.0;
    // Neither a Start still held from the menu nor a focus lost before play pauses the run.
    pauseKeyHeld = FrameInput::current().held(Action::Pause);
    display->window.takeFocusLoss();
    // The menu's free pointer is captured again for play.
    Mouse::freePointer(false);
    if (!shadowMap.create()) {
        // The frame loop cannot draw without its shadow target: a game that cannot be played ends as a failure.
        std::fprintf(stderr, "Tonalwayfarer: the shadow target could not be created; the game cannot run\n");
        exitStatus = 1;
        return false;
    }

    playRoomMusic();

    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    trial.playBegins();
    pageTesting = PageSeam::testing();
    return true;
}

void Game::drawLoadingLine() {
    if (readyToPlay()) return;
    const std::string step = StartUpSteps[startUpStep].what;
    const int percent = static_cast<int>(100.0f * loadingShare());
    const std::string line =
        (startRequested ? std::string("Starting as soon as the stage is ready")
                        : "Loading: " + std::string(1, static_cast<char>(std::tolower(step[0]))) + step.substr(1)) +
        "  " + std::to_string(percent) + " %";
    // Over the card, blended like the frame's lines; the menu's card itself is drawn without blending.
    const GLboolean depthTest = glIsEnabled(GL_DEPTH_TEST);
    const GLboolean blend = glIsEnabled(GL_BLEND);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    text.bind();
    text.colour(1.0f, 1.0f, 1.0f);
    // Smaller in a window too narrow for it, rather than cut off at both edges.
    const float width = static_cast<float>(text.lineWidth(line) * state.overlayScale / state.screenWidth);
    text.drawCentred(line, LoadingLineY, width > LoadingLineWidth ? LoadingLineWidth / width : 1.0f);
    if (!blend) glDisable(GL_BLEND);
    if (depthTest) glEnable(GL_DEPTH_TEST);
}

void Game::playRoomMusic() {
    state.musicChannel = nullptr;
    if (currentRoom->soundSystem) {
        currentRoom->soundSystem->playSound(audio::CHANNEL_FREE, currentRoom->music, false, &state.musicChannel);
        currentRoom->soundSystem->update();
    }
}

bool Game::running() const { return startConfirmed && !display->window.shouldClose(); }

Player* Game::activePlayer() const { return state.characterActive ? currentRoom->player : currentRoom->droid; }

Player* Game::inactivePlayer() const { return state.characterActive ? currentRoom->droid : currentRoom->player; }

void Game::resetCameraPosition() { camera->position() = CameraStart; }

void Game::quitWhenAsked() {
    if (!display || Window::current() != &display->window) return;
    // A quit signal (Ctrl+C, `timeout`) closes the window like its close button.
    closeOnQuitSignal(&display->window);
    // Over the options Esc goes back; having gone back, it quits only once let go and pressed again.
    const bool quit = FrameInput::current().held(Action::Quit);
    if (!quit) quitWaitsForRelease = false;
    if (quit && !options && !quitWaitsForRelease) display->window.requestClose();
}

void Game::frame() {
    FrameInput::current().sample();
    quitWhenAsked();
    playFrame();
}

void Game::playFrame() {
    plan = referencePasses ? FramePlan::reference() : FramePlan::fastest();
    // A paused game draws its world as it stands: no step, no rules, no controls, and no time passes for the
    // animations, the particles or the messages.
    const bool frozen = phase == Phase::Paused;
    if (!frozen) renderScale.frameBegins();

    // The frame flows one way: the world steps, the rules settle all that the step did, and only then do the
    // passes draw, from the bodies where the step left them; drawing decides nothing.
    startNewRunWhenAsked();
    if (frozen)
        state.deltaTime = 0.0;
    else
        stepPhysics();
    mark("physics");
    if (!frozen) applyRules();
    mark("rules");
    followCamera();
    if (!frozen) applyCameraControls(*camera, display);
    settlePlan();
    camera->updateFrustum();
    synchronisePositions();
    mark("sync");

    // Draw, in the plan's order.
    shadowPass();
    mark("shadow");
    clearMainFramebuffer();
    drawGameWonScreen();
    mark("clear");
    // The shadow depth texture stays on unit 1 for the lit programs' shadow sampler.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap.depthTexture);
    if (plan.skyFirst) drawSky();
    mark("sky");
    drawParticleBursts();
    mark("particles");
    drawActiveWheels();
    opaquePass();
    mark("opaque");
    if (!plan.skyFirst) drawSky();
    mark("late sky");
    transparentPass();
    mark("translucent");
    sceneTarget.resolve();
    drawOverlay();
    mark("overlay");
    drawText();
    mark("text");
    drawHelp();
    drawPausedLine();
    drawOptions();
    mark("help");

    // The drawing done before the clock is read, so the swap's wait for the display never counts as work.
    if (!frozen && renderScale.automatic) GLFinish::wait();
    if (!frozen) renderScale.frameEnds();
    display->window.swapBuffers();
    display->window.pollEvents();
    keepChangedSettings();
    trial.afterSwap();
    mark("swap");
}

void Game::applyRules() {
    // In the order they build on: the page's way to the win asks for the switch, a switch refills the list the
    // toggles apply to, the goal item wakes before the dead are taken out (the goal touched in the win's step
    // lives on and sparkles under the won screen).
    reportToTestPage();
    switchRoomOrWinGame();
    applyToggles(state.activeObjects, display);
    respawnWhenFallenOrAsked();
    wakeGoalItem();
    removeCollectedNotes();
    information->settleNoteCounter();
    playCollectSoundOrPauseAfterBadNote();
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
    shadowMap.bind();
    // Only back faces write depth, which keeps lit front faces from shadowing themselves (acne).
    glEnable(GL_CULL_FACE);
    glCullFace(GL_FRONT);
    glUseProgram(0);
    const glm::mat4 depthVP = light->viewProjection();
    camera->setLightViewProjection(depthVP);
    shadowMap.clearWhole = plan.wholeShadowClear;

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
    // The casters are drawn in the mode this frame's toggles set, as everything after them is.
    shadowMap.clearForCasters(plan.filled);
    glUseProgram(depthShader->program);
    for (const ShadowCaster& caster : shadowCasters) {
        depthUpload(depthVP, caster.model);
        caster.mesh->draw();
    }
    shadowMap.finishCasters();
}

void Game::settlePlan() {
    // This frame's toggles are applied: from here on every triangle is drawn in this mode.
    plan.filled = !state.wireframe;
    if (plan.fixed) return;
    // Particles blend over the sky, so it must lie under them; without any this frame it waits for the opaque
    // objects, and leaves out what the stage's top hides when the top is sure to be drawn.
    plan.skyFirst = noteBurstRunning() || goalItemSparkles();
    plan.skyCulled = !plan.skyFirst && stageFilledDepth();
    // The game-won panel blends over the clear colour; otherwise the colour is due only where the sky might
    // leave a pixel to it.
    plan.colourCleared = state.gameWon || !skyCoversScreen();
}

void Game::clearMainFramebuffer() {
    // The game-won screen lies under the world in the same target: a picture to read, at the full size.
    state.renderScale = state.gameWon ? 1.0f : renderScale.scale;
    sceneTarget.bind(state.screenWidth, state.screenHeight, state.renderScale);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glClearColor(SkyBlue.r, SkyBlue.g, SkyBlue.b, SkyBlue.a);
    // The stencil, unused, is cleared with the depth: the renderer then fills whole depth-and-stencil words
    // instead of keeping the stencil bits of each.
    glClear(plan.colourCleared ? GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT
                               : GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (glGetError() != GL_NO_ERROR) std::printf("Error occured trying to Clear Buffers (glClear)\n");
}

bool Game::skyCoversScreen() const {
    const SkySphere* sky = currentRoom->skySphere;
    if (!sky || !sky->texture || !sky->texture->opaque || !plan.filled) return false;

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
    double now = Clock::now();
    state.deltaTime = now - lastFrameTime;
    lastFrameTime = now;
    // The world keeps real time in fixed 1/60 s steps, as many as the frame's time holds (Bullet keeps the rest
    // for the next frame and hands out motion states placed in between). The active player's controls act
    // once per step, from the world's own step callbacks, so a run of keys gives the same course at any frame
    // rate.
    const int held = pageTesting ? PageSeam::takeHeldSteps(MaxStepsPerFrame) : -1;
    if (held < 0) {
        world->stepSimulation(static_cast<float>(state.deltaTime), MaxStepsPerFrame, PhysicsStep);
        return;
    }
    // A test's page holds the world: the steps it asked for, each the same fixed step, one a call (what Bullet
    // keeps over from real time is under a step, and a world held from its start keeps nothing over).
    state.deltaTime = held * PhysicsStep;
    for (int i = 0; i < held; ++i) world->stepSimulation(PhysicsStep, 1, PhysicsStep);
}

void Game::beforeWorldStep(btDynamicsWorld* world, btScalar /*seconds*/) {
    static_cast<Game*>(world->getWorldUserInfo())->activePlayer()->beginStep();
}

void Game::afterWorldStep(btDynamicsWorld* world, btScalar seconds) {
    Game* game = static_cast<Game*>(world->getWorldUserInfo());
    ++state.worldSteps;
    Player* player = game->activePlayer();
    player->endStep();
    game->tellTrialOfStep(player->updateMovement(game->camera, seconds));
}

void Game::tellTrialOfStep(bool playerActed) {
    const Player* player = activePlayer();
    // The body's own placement after this step: the motion state the frame draws from is only set once the
    // frame's steps are all taken, in between two of them.
    const btVector3& origin = player->body->getWorldTransform().getOrigin();
    GhostPath::Sample sample;
    sample.x = origin.x();
    sample.y = origin.y();
    sample.z = origin.z();
    sample.turnAngle = player->transform.turnAngle;
    sample.vehicle = state.characterActive ? GhostPath::Character : GhostPath::Droid;
    sample.room = static_cast<std::uint8_t>(room);
    trial.stepTaken(playerActed, sample);
}

void Game::followCamera() {
    Player* player = activePlayer();
    if (player->info->alive) player->syncPosition();
    if (state.cameraTurnsBehind)
        camera->followBehind(player->transform, static_cast<float>(state.deltaTime));
    else
        camera->follow(player->transform);
}

void Game::drawSky() {
    SkySphere* sky = currentRoom->skySphere;
    if (!sky) return;
    setBlending(sky->texture);
    if (plan.skyCulled) {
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
    return plan.filled && state.screenHeight > 0;
}

bool Game::noteBurstRunning() const { return state.particleBurstActive && state.particleBurstTimer >= 0.0f; }

bool Game::goalItemSparkles() const {
    const SceneObject* item = currentRoom->specialItem;
    return item && item->info->alive;
}

void Game::setBlending(const Texture* texture) {
    // A draw at full opacity with a texture of full alpha replaces what lies behind it exactly, blended or
    // not; leaving the blend out spares the renderer reading the target back.
    if (!plan.blendEverything && texture && texture->opaque)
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
    drawGhost();
}

void Game::drawGhost() {
    // With the translucent objects, after them: blended over the whole course, it never hides any of it.
    if (!state.showGhost || state.gameWon) return;
    const Ghost* ghost = trial.ghostIn(room, currentRoom->player, currentRoom->droid);
    if (!ghost) return;
    glEnable(GL_BLEND);
    ghost->draw(*camera, *ghostShader);
}

void Game::drawOverlay() { information->drawItems(*camera); }

void Game::drawText() {
    text.bind();
    text.drawOverlayText();
    if (runTimesShown) drawRunTimes();
}

void Game::drawHelp() {
    if (state.showHelp && information->drawHelpScreen(*camera)) drawHelpKeys();
}

void Game::drawPausedLine() {
    if (phase != Phase::Paused) return;
    // Over everything, the help panel's depth too: F1 waits for play, so a player who paused with the help open
    // still reads it.
    glEnable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    text.bind();
    // The options screen over the pause says what it is itself.
    if (!options) {
        text.drawCentred("Paused", PausedLineY, PausedLineScale);
        drawPausedOptionsLine();
    }
    glEnable(GL_DEPTH_TEST);
}

void Game::shutDown() {
    // The files of a finished room or a win are on the disk before the game ends.
    trial.finishWrites();
    while (!state.activeObjects.empty()) state.activeObjects.erase(state.activeObjects.begin());
    delete options;
    options = nullptr;
    delete menu;
    menu = nullptr;
    delete introRoom;
    introRoom = nullptr;
    delete rockRoom;
    rockRoom = nullptr;
    delete classicRoom;
    classicRoom = nullptr;
    currentRoom = nullptr;
    delete information;
    information = nullptr;
    delete particles;
    particles = nullptr;
    releaseWorld();
    if (state.collectSound) state.collectSound->release();
    if (state.audioSystem) {
        state.audioSystem->close();
        state.audioSystem->release();
    }
    state.collectSound = nullptr;
    state.audioSystem = nullptr;
}

void Game::releaseWorld() {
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
}

Game::Game() = default;

Game::~Game() {
    shutDown();
    // What lives until the end of the run, released while the window's context is still current.
    shadowMap.release();
    sceneTarget.release();
    delete light;
    light = nullptr;
    delete depthShader;
    depthShader = nullptr;
    delete ghostShader;
    ghostShader = nullptr;
    delete lightingShader;
    lightingShader = nullptr;
    delete camera;
    camera = nullptr;
    text.release();
    if (Mouse::onWheel == scrollCallback) Mouse::onWheel = nullptr;
    delete display;
    display = nullptr;
}
