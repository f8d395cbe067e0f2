// Start-up: the command line, then the steps from the window to the start menu and on behind it in their fixed
// order, which the main loop runs one per iteration (a room's loading step one file per iteration; Game::startUp
// runs them all at once). They are Game's own, kept apart from the frame.
#include "core/Game.h"

#include "platform/GL.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "base/GameState.h"
#include "core/Controls.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"
#include "levels/Simpleroom.h"
#include "platform/Clock.h"
#include "platform/Mouse.h"
#include "platform/RoomFiles.h"
#include "platform/StartUpProgress.h"
#include "render/ParticleSystem.h"
#include "render/Shader.h"
#include "render/Mesh.h"
#include "render/ShadowLight.h"
#include "render/Texture.h"
#include "scene/Player.h"
#include "scene/SceneObject.h"
#include "scene/SkySphere.h"
#include "ui/GameInformation.h"
#include "ui/StartMenu.h"
#include "view/Camera.h"
#include "view/Display.h"

namespace {
// Points mostly downwards and is about 0.72 long, so it is not a unit vector.
const glm::vec3 LightDirection(-0.4f, -0.6f, 0.04f);
// The window library asserts on a negative size and the X server rejects sides past 16 bits; GL drivers
// commonly draw into at most 16384 pixels a side, so nothing larger could show a picture anyway.
constexpr int MaxWindowSide = 16384;
}  // namespace

void readCommandLine(int argc, char** argv) {
    std::vector<char*> words;
    for (int i = 0; i < argc; ++i) {
        if (i > 0 && std::strcmp(argv[i], "--render-scale") == 0 && i + 1 < argc) {
            RenderScale known;
            state.renderScaleChoice = !known.choose(argv[++i]) ? -1.0f : known.automatic ? 0.0f : known.scale;
            state.renderScaleGiven = true;
            continue;
        }
        words.push_back(argv[i]);
    }
    if (words.size() != 5) return;
    state.screenWidth = std::atoi(words[1]);
    state.screenHeight = std::atoi(words[2]);
    state.fullscreen = std::atoi(words[3]) == 1;
    state.refreshRate = std::atoi(words[4]);
}

bool renderScaleUsable() {
    if (state.renderScaleChoice >= 0.0f) return true;
    std::fprintf(stderr, "Invalid render scale: it must be auto, 100, 75 or 50\n");
    return false;
}

// Must pass before openWindow, which divides by the height for the camera's aspect ratio. Sides of
// 1 and 16384 are both accepted.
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

// The window, the text and the menu's own art come first: from there on the menu shows, and every step below runs
// behind it, one per loop iteration, in the order the bodies are to enter the physics world.
const Game::StartUpStep Game::StartUpSteps[] = {
    {"Opening the window", &Game::openWindow},
    // Read before the menu shows, as ever: the menu's time on screen is the moment a damaged file has been set
    // aside with its line, whatever the loading behind it.
    {"Reading your best times", &Game::readRecords},
    {"Preparing the start menu", &Game::prepareMenu},
    {"Finishing the start menu", &Game::finishMenu},
    {"Fetching the rooms' files", &Game::awaitRoomFiles},
    {"Starting the sound", &Game::startSound},
    {"Loading the lighting", &Game::loadLightingShader},
    {"Preparing the textures", &Game::prepareMipmaps},
    {"Building the intro room", &Game::buildIntroRoom},
    {"Loading the intro music", &Game::openIntroMusic},
    {"Bringing in the rock band", &Game::constructRockRoom},
    {"Unpacking the rock stage", &Game::loadRockRoom},
    {"Building the rock stage", &Game::buildRockRoom},
    {"Tuning the classical hall", &Game::constructClassicRoom},
    {"Casting the shadows", &Game::prepareShadows},
    {"Loading the overlay", &Game::loadOverlay},
    {"Loading the item cards", &Game::loadCardImages},
    {"Loading the help screen", &Game::loadScreens},
    {"Warming up the stage", &Game::warmUpDrawing},
    // Play may begin from here on; the classical hall's files go on loading between its frames.
    {"Unpacking the classical hall", &Game::loadClassicRoom},
    {"Warming up the classical hall", &Game::warmUpClassicRoom},
};

const int Game::StartUpStepCount = static_cast<int>(sizeof StartUpSteps / sizeof StartUpSteps[0]);

namespace {
/// A step that has more to do in the next iteration.
constexpr int StepAgain = -2;
}  // namespace

int Game::stepOf(int (Game::*run)()) {
    int step = 0;
    while (step < StartUpStepCount && StartUpSteps[step].run != run) ++step;
    return step;
}

// The steps up to the menu (the first one behind it is the menu's other card), and those up to the rock room's
// play (the first one after them is the classical hall's loading).
const int Game::MenuSteps = Game::stepOf(&Game::finishMenu);
const int Game::PlaySteps = Game::stepOf(&Game::loadClassicRoom);

int Game::startUp(int argc, char** argv) {
    int status = beginStartUp(argc, argv);
    while (status < 0 && phase != Phase::Over && !loadingDone()) status = runStartUpStep();
    return status;
}

int Game::beginStartUp(int argc, char** argv) {
    readCommandLine(argc, argv);
    readSettings();
    startUpStep = 0;
    if (!windowSettingsUsable() || !renderScaleUsable()) {
        phase = Phase::Over;
        exitStatus = 1;
        return exitStatus;
    }
    phase = Phase::Loading;
    StartUpProgress::report(0, MenuSteps, StartUpSteps[0].what);
    return -1;
}

int Game::runStartUpStep() {
    if (phase == Phase::Over || loadingDone()) return -1;
    const bool behindMenu = startUpStep >= MenuSteps;
    const std::string what = behindMenu ? nextStartUpStep() : std::string();
    const double began = Clock::now();
    const int status = (this->*StartUpSteps[startUpStep].run)();
    if (behindMenu) StartUpProgress::took(what.c_str(), Clock::now() - began);
    if (status >= 0) {
        phase = Phase::Over;
        exitStatus = status;
        return status;
    }
    if (status == StepAgain) return -1;
    ++startUpStep;
    if (loadingDone()) StartUpProgress::loaded();
    if (startUpStep > MenuSteps) return -1;
    // The page's bar covers the steps up to the menu; the menu's own line shows the rest.
    const bool menuReady = startUpStep == MenuSteps;
    if (menuReady) phase = Phase::Menu;
    StartUpProgress::report(startUpStep, MenuSteps, menuReady ? nullptr : StartUpSteps[startUpStep].what);
    return -1;
}

bool Game::readyToPlay() const { return startUpStep >= PlaySteps; }

bool Game::loadingDone() const { return startUpStep >= StartUpStepCount; }

float Game::loadingShare() const {
    if (readyToPlay()) return 1.0f;
    // Each step an equal share, a room's loading step filled as its files come in.
    float within = 0.0f;
    const Room* loading = StartUpSteps[startUpStep].run == &Game::loadRockRoom ? rockRoom : nullptr;
    if (loading && loading->loadCount() > 0)
        within = static_cast<float>(loading->loadsDone) / static_cast<float>(loading->loadCount());
    return (static_cast<float>(startUpStep - MenuSteps) + within) / static_cast<float>(PlaySteps - MenuSteps);
}

std::string Game::nextStartUpStep() const {
    if (loadingDone()) return "";
    std::string step = StartUpSteps[startUpStep].what;
    const Room* loading = nullptr;
    if (StartUpSteps[startUpStep].run == &Game::loadRockRoom) loading = rockRoom;
    if (StartUpSteps[startUpStep].run == &Game::loadClassicRoom) loading = classicRoom;
    if (loading) step += std::string(": ") + loading->nextLoad();
    return step;
}

int Game::openWindow() {
    openedWidth = state.screenWidth;
    openedHeight = state.screenHeight;
    display = new Display("Tonalwayfarer", state.fullscreen, state.refreshRate);
    if (!display->opened) return 1;
    if (const double refresh = display->window.refreshSeconds(); refresh > 0.0) renderScale.budgetSeconds = refresh;
    if (int status = text.create()) return status;

    camera = new Camera(CameraStart, 45.0f, static_cast<float>(state.screenWidth) / static_cast<float>(state.screenHeight),
                        0.01f, 1200.0f, 45.0f, 0.0f);

    createWorld();
    return -1;
}

// Also called for each new run, after releaseWorld. Bullet's world does not own the four parts
// passed to it, so they must outlive it.
void Game::createWorld() {
    // btDbvtBroadphase is a good general purpose broadphase; the rest is Bullet's default rigid-body pipeline.
    broadphase = new btDbvtBroadphase();
    collisionConfiguration = new btDefaultCollisionConfiguration();
    dispatcher = new btCollisionDispatcher(collisionConfiguration);
    solver = new btSequentialImpulseConstraintSolver();
    world = new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, collisionConfiguration);
    world->setGravity(btVector3(0, -10, 0));
    // The last argument picks the callback before or after each internal step. Both calls store
    // the same single user pointer, so both must pass this Game.
    world->setInternalTickCallback(beforeWorldStep, this, true);
    world->setInternalTickCallback(afterWorldStep, this, false);
}

int Game::awaitRoomFiles() { return RoomFiles::arrived() ? -1 : StepAgain; }

int Game::startSound() {
    audio::openSystemWithSound(&state.audioSystem, "./res/sounds/collectNote.wav", audio::MODE_DEFAULT,
                               &state.collectSound);
    return -1;
}

int Game::loadLightingShader() {
    lightingShader = new Shader("./shader/lightning");
    ghostShader = new Shader("./shader/textureShader");
    return -1;
}

int Game::prepareMipmaps() {
    Texture::prepareMipmaps();
    return -1;
}

int Game::buildIntroRoom() {
    // Its music a step apart: the vehicles' files and the music's decoding are each a loop iteration's work.
    introRoom = new Simpleroom(world, true);
    return -1;
}

int Game::openIntroMusic() {
    introRoom->openMusic();
    return -1;
}

int Game::constructRockRoom() {
    rockRoom = new Rockroom(world);
    return -1;
}

int Game::loadRockRoom() { return rockRoom->loadNext() && !rockRoom->loaded() ? StepAgain : -1; }

int Game::buildRockRoom() {
    rockRoom->buildLevel(lightingShader);
    // Taken after buildLevel, so that the list includes what the level adds.
    state.activeObjects = rockRoom->getObjects();
    return -1;
}

int Game::constructClassicRoom() {
    classicRoom = new Classicroom(world);
    // Needs constructRockRoom to have run; a new run clears currentRoom and relies on this line to
    // set it again.
    currentRoom = rockRoom;
    return -1;
}

int Game::loadClassicRoom() { return classicRoom->loadNext() && !classicRoom->loaded() ? StepAgain : -1; }

int Game::prepareShadows() {
    depthShader = new Shader("./shader/DepthRTT");
    light = new ShadowLight(LightDirection);

    Player* player = activePlayer();
    // The position is synchronised before the camera is placed, because placeBehind works from the
    // player's transform.
    if (player->info->alive) player->syncPosition();
    camera->placeBehind(player->transform);
    Mouse::onWheel = scrollCallback;
    return -1;
}

int Game::loadOverlay() {
    information = new GameInformation();
    information->loadCardShapes();
    state.collectedNotes = 0;
    return -1;
}

int Game::loadCardImages() {
    information->loadCardImages();
    return -1;
}

int Game::loadScreens() {
    if (!information->loadNextScreens()) return StepAgain;
    particles = new ParticleSystem();
    particles->initBuffers();
    return -1;
}

namespace {
/// Objects drawn in one warm-up step once every program has had its own step.
constexpr std::size_t ObjectsPerWarmUpStep = 8;
/// The classical hall's look-alikes drawn in one step: its warm-up mostly runs beside a frame of play, and each
/// look-alike may bring a program's or a texture's first draw.
constexpr std::size_t LookAlikesPerWarmUpStep = 2;
/// Steps the glyphs of every character a line of the frame may show are rasterised in.
constexpr std::size_t GlyphSteps = 3;
/// The printable characters of the `step`th of GlyphSteps shares.
std::string printableCharacters(std::size_t step) {
    const int first = ' ', count = '~' - ' ' + 1;
    std::string share;
    for (int c = first + count * static_cast<int>(step) / static_cast<int>(GlyphSteps);
         c < first + count * static_cast<int>(step + 1) / static_cast<int>(GlyphSteps); ++c)
        share += static_cast<char>(c);
    return share;
}
}  // namespace

int Game::warmUpDrawing() {
    // A driver prepares a program for the state and the target it is drawn with, and a texture for its first
    // draw, which on a software renderer takes a frame's time or more. Each piece of the rock room's frame is
    // drawn once here, a step each, into the frame's own targets, so that the first frame of play finds them all
    // prepared: nothing of it shows, for the menu clears the window before it draws, the shadow map is cleared
    // after its draw, and the picture's target is cleared by every frame.
    enum Piece : std::size_t { Shadow, ShadowDraw, ShadowClear, Wheels, Help, Sparkle, Items, Sky, Glyphs,
                               Objects = Glyphs + GlyphSteps };
    // First an object of each program and kind of blending, a step each; then the others, a few at a time.
    std::vector<SceneObject*> firsts, others;
    for (SceneObject* object : state.activeObjects) {
        bool seen = false;
        for (const SceneObject* first : firsts)
            seen = seen || (first->shader == object->shader && (first->alpha == 1.0f) == (object->alpha == 1.0f) &&
                            (!first->texture || first->texture->opaque) == (!object->texture || object->texture->opaque));
        (seen ? others : firsts).push_back(object);
    }
    const std::size_t pieces =
        Objects + firsts.size() + (others.size() + ObjectsPerWarmUpStep - 1) / ObjectsPerWarmUpStep;
    if (warmUpNext >= pieces) return -1;
    const std::size_t piece = warmUpNext++;
    // Nothing of the warm-up may show: the animations' clock stays where it was.
    const double animationClock = state.animationClock;
    warmUpState.begin();
    if (piece == Shadow) {
        // The shadow map is made here rather than as play begins.
        shadowMap.create();
    } else if (piece == ShadowDraw) {
        // The depth program, drawn into it.
        if (shadowMap.ready()) {
            shadowMap.bind();
            glEnable(GL_DEPTH_TEST);
            glEnable(GL_CULL_FACE);
            glCullFace(GL_FRONT);
            glUseProgram(depthShader->program);
            const glm::mat4 nowhere(1.0f);
            glUniformMatrix4fv(depthShader->depthMVPLocation(), 1, GL_FALSE, &nowhere[0][0]);
            activePlayer()->wheelMesh->draw();
            shadowMap.forgetContent();
        }
    } else if (piece == ShadowClear) {
        // Its first clear of every texel, the wheel's depth with it.
        if (shadowMap.ready()) {
            shadowMap.bind();
            glClear(GL_DEPTH_BUFFER_BIT);
        }
    } else if (piece == Help || piece == Items || (piece >= Glyphs && piece < Objects)) {
        // Over the picture, in the window, as the frame draws its overlay.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, state.screenWidth, state.screenHeight);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glCullFace(GL_BACK);
        if (piece == Help) {
            information->drawHelpScreen(*camera);
        } else if (piece == Items) {
            information->warmUpItems(*camera);
        } else {
            text.bind();
            text.drawCentred(printableCharacters(piece - Glyphs), 0.0f, 1.0f);
        }
    } else {
        bindSceneForWarmUp();
        if (piece == Wheels) {
            glDisable(GL_BLEND);
            currentRoom->player->drawWheels(camera);
            currentRoom->droid->drawMiddleWheel(camera);
        } else if (piece == Sparkle) {
            // The first note's sparkle blends over the picture.
            glEnable(GL_BLEND);
            particles->warmUp(*camera);
        } else if (piece == Sky) {
            if (SkySphere* sky = currentRoom->skySphere) {
                setBlending(sky->texture);
                sky->draw(camera);
            }
        } else if (piece - Objects < firsts.size()) {
            warmUpDraw(firsts[piece - Objects]);
        } else {
            const std::size_t from = (piece - Objects - firsts.size()) * ObjectsPerWarmUpStep;
            for (std::size_t i = from; i < std::min(others.size(), from + ObjectsPerWarmUpStep); ++i)
                warmUpDraw(others[i]);
        }
    }
    state.animationClock = animationClock;
    warmUpState.end();
    return warmUpNext < pieces ? StepAgain : -1;
}

void Game::bindSceneForWarmUp() {
    // The picture's passes, into the target the first frame draws them into, the shadow map on its unit.
    sceneTarget.bind(state.screenWidth, state.screenHeight, renderScale.scale);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowMap.depthTexture);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
}

void Game::warmUpDraw(SceneObject* object) {
    // Blended as the opaque and the translucent passes draw it.
    if (object->alpha == 1.0f)
        setBlending(object->texture);
    else
        glEnable(GL_BLEND);
    object->draw(camera);
}

int Game::warmUpClassicRoom() {
    // The classical hall's programs, textures and blendings, drawn once each as the rock room's were, a few a
    // step (between frames of the rock room after an early start), so that the frames after the switch find
    // them prepared. Look-alikes without bodies: the hall's own objects are built only at the switch.
    if (classicWarmUpNext == 0) classicLookAlikes = classicRoom->lookAlikes(lightingShader);
    const std::size_t to = std::min(classicWarmUpNext + LookAlikesPerWarmUpStep, classicLookAlikes.size());
    const double animationClock = state.animationClock;
    warmUpState.begin();
    bindSceneForWarmUp();
    for (std::size_t i = classicWarmUpNext; i < to; ++i) warmUpDraw(classicLookAlikes[i].get());
    state.animationClock = animationClock;
    warmUpState.end();
    classicWarmUpNext = to;
    if (to < classicLookAlikes.size()) return StepAgain;
    classicLookAlikes.clear();
    return -1;
}

int Game::readRecords() {
    // Read once, here: a damaged file is set aside now, with its one line, and no frame ever reads the disk.
    trial.readRecords();
    return -1;
}

int Game::prepareMenu() {
    menu = new StartMenu();
    menu->decorate = [this]() { drawMenuOptionsLine(); };
    // The menu's options line is clicked with a pointer of its own; play captures it again.
    Mouse::freePointer(true);
    return -1;
}

int Game::finishMenu() {
    menu->loadOtherCard();
    return -1;
}

