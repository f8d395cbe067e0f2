// The whole game frame by frame: real executable code, generated data, real physics, held keys and a fixed
// frame time of 1/60 s set through the game's clock.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameFixture.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"
#include "render/ShadowLight.h"
#include "ui/GameInformation.h"
#include "view/Camera.h"

namespace {

using GameFlowTest = GameFixture;

TEST_F(GameFlowTest, TenGoodNotesWakeTheGoalAndTouchingItMovesToTheClassicalRoom) {
    std::vector<SceneObject*> good = notesOfKind(GoodNote);
    ASSERT_EQ(good.size(), 10u);
    SceneObject* item = game.currentRoom->specialItem;
    for (int n = 0; n < 10; ++n) {
        placeAtPlayer(good[n]);
        frames(1);
        EXPECT_EQ(state.collectedNotes, n + 1);
        EXPECT_EQ(std::count(state.activeObjects.begin(), state.activeObjects.end(), good[n]), 0)
            << "collected note still listed";
        EXPECT_EQ(good[n]->body, nullptr) << "collected note still has a body";
        EXPECT_EQ(state.allNotesCollected, n == 9);
        EXPECT_EQ(item->info->alive, n == 9) << "the goal woke after note " << n + 1;
        frames(1);
    }
    EXPECT_FALSE(state.roomSwitchPending);

    Classicroom* classic = game.classicRoom;
    placeAtPlayer(item);
    frames(1);
    // The rock room is kept for the next run, none of its bodies in the world.
    ASSERT_NE(game.rockRoom, nullptr);
    EXPECT_EQ(game.currentRoom, classic);
    EXPECT_EQ(game.rockRoom->player->world, nullptr);
    EXPECT_EQ(game.rockRoom->player->body->getBroadphaseHandle(), nullptr);
    EXPECT_EQ(game.room, 1);
    EXPECT_EQ(game.information->stage, 1) << "the overlay follows the room";
    EXPECT_TRUE(state.rockItemCollected);
    EXPECT_FALSE(state.roomSwitchPending);
    EXPECT_FALSE(state.allNotesCollected);
    EXPECT_FALSE(state.resetNoteCounter);
    EXPECT_EQ(state.collectedNotes, 0);
    EXPECT_TRUE(state.freeCameraAnglesPending);
    EXPECT_EQ(state.activeObjects.size(), 45u);
    EXPECT_EQ(game.currentRoom->player, classic->player);
    EXPECT_EQ(game.currentRoom->specialItem, classic->specialItem);
    // Only the classical room's bodies are left in the world: its 44 listed bodies (the screen has none).
    EXPECT_EQ(game.world->getNumCollisionObjects(), 44);
    btVector3 start = game.activePlayer()->body->getWorldTransform().getOrigin();
    EXPECT_NEAR(start.x(), -2.0f, 1e-3f);
    EXPECT_NEAR(start.z(), 0.0f, 1e-3f);

    // The classical room is played the same way, and its goal wins the game for good.
    frames(120);
    std::vector<SceneObject*> classicGood = notesOfKind(GoodNote);
    ASSERT_EQ(classicGood.size(), 10u);
    for (SceneObject* note : classicGood) {
        placeAtPlayer(note);
        frames(2);
    }
    EXPECT_EQ(state.collectedNotes, 10);
    ASSERT_TRUE(classic->specialItem->info->alive);
    placeAtPlayer(classic->specialItem);
    frames(1);
    EXPECT_TRUE(state.classicItemCollected);
    EXPECT_TRUE(state.gameWon);
    frames(30);
    EXPECT_TRUE(state.roomSwitchPending) << "the game-won state is final";
    EXPECT_TRUE(state.gameWon);
    EXPECT_EQ(game.information->stage, 1);

    // The game-won panel is drawn first in every frame, right after the clear, so the scene drawn after it
    // shows only around it: while the vehicle drives off, the panel stays put and the corner changes.
    state.showHelp = false;
    frames(1);
    const Pixel panel = pixelAt(0.3f, 0.65f), corner = pixelAt(0.02f, 0.02f);
    game.activePlayer()->body->setLinearVelocity(btVector3(6, 0, 3));
    game.activePlayer()->body->activate(true);
    frames(20);
    EXPECT_EQ(pixelAt(0.3f, 0.65f), panel);
    EXPECT_NE(pixelAt(0.02f, 0.02f), corner);
}

// F6 and F9 switched off in the rock room hold in the classical room: its tiles start opaque and without
// normal mapping, and the next F9 makes them and the toggle translucent together.
TEST_F(GameFlowTest, ToggleStateCarriesIntoTheClassicalRoom) {
    for (int key : {GLFW_KEY_F6, GLFW_KEY_F9}) {
        keys.press(key);
        frames(2);
        keys.release(key);
        frames(1);
    }
    ASSERT_FALSE(state.normalMapping);
    ASSERT_FALSE(state.transparency);
    finishRoom();
    ASSERT_EQ(game.information->stage, 1);

    std::vector<SceneObject*> translucentTiles;
    for (SceneObject* object : state.activeObjects) {
        EXPECT_FALSE(object->normalMappingOn);
        EXPECT_FLOAT_EQ(object->alpha, 1.0f);
        if (object->alternateAlpha != 1.0f) translucentTiles.push_back(object);
    }
    EXPECT_EQ(translucentTiles.size(), 5u);

    keys.press(GLFW_KEY_F9);
    frames(2);
    keys.release(GLFW_KEY_F9);
    frames(1);
    EXPECT_TRUE(state.transparency);
    for (SceneObject* tile : translucentTiles) EXPECT_FLOAT_EQ(tile->alpha, 0.7f);
}

// The frame of the touch stays up for the frozen second and shows the vehicle on the note; the vehicle goes back
// to the start as the pause ends, before the world takes its next step.
TEST_F(GameFlowTest, BadNotePausesOneSecondThenRespawnsAsThePauseEnds) {
    static bool respawnedBeforeTheStep = false;
    static Game* observed = nullptr;
    SceneObject* bad = notesOfKind(BadNote).front();
    Player* player = game.activePlayer();
    ASSERT_FALSE(justRespawned(player));
    placeAtPlayer(bad);
    frames(1);
    ASSERT_EQ(game.phase, Game::Phase::BadNotePause);
    EXPECT_FALSE(state.badNoteHit);
    EXPECT_FALSE(justRespawned(player)) << "the frozen frame shows the vehicle where it touched the note";

    // Exactly at the pause's end the first frame after it has no time to step: what it starts from shows.
    observed = &game;
    respawnedBeforeTheStep = false;
    game.phaseDone = [](const char* phase) {
        if (std::string(phase) != "physics") return;
        respawnedBeforeTheStep = justRespawned(observed->activePlayer()) &&
                                 observed->camera->position() == Game::CameraStart;
    };
    clock += Game::BadNotePauseSeconds;
    Clock::set(clock);
    EXPECT_TRUE(game.iterate());
    game.phaseDone = nullptr;
    EXPECT_EQ(game.phase, Game::Phase::Play);
    EXPECT_TRUE(respawnedBeforeTheStep) << "no respawn as the pause ended";
}

// The pause is a state of the main loop, not a sleep: its iterations draw and step nothing, and the frame after it
// goes on with the world as the pause froze it. The run clock counts the frozen second as the second it is.
TEST_F(GameFlowTest, BadNotePauseFreezesTheLoopForOneSecondWithoutCatchingUp) {
    static int framesShown = 0;
    framesShown = 0;
    keys.press(GLFW_KEY_W);
    frames(2);
    keys.release(GLFW_KEY_W);
    ASSERT_TRUE(game.trial.run.clock.running());
    const long long clockBefore = game.trial.run.clock.steps, worldBefore = state.worldSteps;
    placeAtPlayer(notesOfKind(BadNote).front());
    frames(1);
    ASSERT_EQ(game.phase, Game::Phase::BadNotePause);
    game.phaseDone = [](const char* phase) { framesShown += std::string(phase) == "swap"; };
    const btVector3 at = game.activePlayer()->body->getWorldTransform().getOrigin();

    clock += 0.5;
    Clock::set(clock);
    EXPECT_NEAR(game.badNotePauseLeft(), 0.5, 1e-9);
    EXPECT_TRUE(game.iterate());
    EXPECT_EQ(framesShown, 0) << "half way through the pause";
    EXPECT_EQ(game.phase, Game::Phase::BadNotePause);
    EXPECT_EQ(game.activePlayer()->body->getWorldTransform().getOrigin(), at) << "the world moved in the pause";

    clock += 0.5 + FrameTime;
    Clock::set(clock);
    EXPECT_TRUE(game.iterate());
    EXPECT_EQ(framesShown, 1);
    EXPECT_EQ(game.phase, Game::Phase::Play);
    EXPECT_NEAR(state.deltaTime, FrameTime, 1e-9) << "the paused second must not be caught up";
    game.phaseDone = nullptr;
    EXPECT_EQ(game.trial.run.clock.steps - clockBefore, state.worldSteps - worldBefore + RunClock::StepsPerSecond)
        << "the clock counts every step the world took and the bad note's second";
}

TEST_F(GameFlowTest, GoodAndBadNoteInOneFrameSoundFirstPauseNextFrame) {
    SceneObject* good = notesOfKind(GoodNote).front();
    SceneObject* bad = notesOfKind(BadNote).front();
    placeAtPlayer(good, -1);
    placeAtPlayer(bad, 1);
    frames(1);
    EXPECT_EQ(state.collectedNotes, 1);
    EXPECT_FALSE(state.collectSoundPending);
    EXPECT_TRUE(state.badNoteHit) << "the pause waits for the next frame";
    EXPECT_EQ(game.phase, Game::Phase::Play);
    frames(1);
    EXPECT_EQ(game.phase, Game::Phase::BadNotePause);
    EXPECT_FALSE(state.badNoteHit);
}

TEST_F(GameFlowTest, FallingRespawnsAndRSwitchesVehicleInTheSameFrame) {
    Player* character = game.activePlayer();
    auto fallFrom = [&](float height, float speed) {
        btTransform air;
        air.setIdentity();
        air.setOrigin(btVector3(-2, height, 0));
        character->body->setWorldTransform(air);
        character->body->getMotionState()->setWorldTransform(air);
        character->body->setLinearVelocity(btVector3(0, speed, 0));
        character->body->activate(true);
        frames(1);
    };
    fallFrom(30.0f, -10.0f);
    EXPECT_FALSE(justRespawned(character)) << "respawned while falling slower than 15";
    fallFrom(30.0f, -15.0f);  // the threshold itself respawns
    EXPECT_TRUE(justRespawned(character));
    frames(120);

    Player* droid = game.currentRoom->droid;
    keys.press(GLFW_KEY_R);
    frames(1);
    keys.release(GLFW_KEY_R);
    frames(1);
    EXPECT_FALSE(state.characterActive);
    EXPECT_EQ(game.activePlayer(), droid);
    EXPECT_TRUE(justRespawned(droid)) << "the newly active vehicle is respawned in the switching frame";
    EXPECT_FALSE(state.playerResetPending);
}

TEST_F(GameFlowTest, SwitchingToTheDroidAndBackLeavesTheCharacterOnTheStageCastingItsShadow) {
    Player* character = game.currentRoom->player;
    btVector3 lowest, highest;
    character->body->getAabb(lowest, highest);
    const float restingHeight = character->body->getWorldTransform().getOrigin().y();
    const float stageTop = lowest.y();

    auto switchVehicle = [&] {
        keys.press(GLFW_KEY_R);
        frames(1);
        keys.release(GLFW_KEY_R);
        frames(1);
    };
    switchVehicle();
    frames(120);  // the droid lands at the start
    switchVehicle();
    frames(120);  // and the character comes back there, to rest
    ASSERT_TRUE(state.characterActive);

    const btVector3 at = character->body->getWorldTransform().getOrigin();
    EXPECT_NEAR(at.y(), restingHeight, 0.01f) << "the character rests on something above the stage";

    std::vector<float> depth(static_cast<size_t>(ShadowMap::Size) * ShadowMap::Size);
    glBindTexture(GL_TEXTURE_2D, game.shadowMap.depthTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    // Stage points around the character's wheels, the body's own footprint left out: with the light this low,
    // a shadow starting at the wheels covers some of them, one thrown from a droid's height above the stage none.
    constexpr float LitShaderBias = 0.0015f;
    const glm::mat4 light = game.light->viewProjection();
    int shadowed = 0;
    for (float dx = -1.0f; dx <= 1.0f; dx += 0.05f)
        for (float dz = -1.0f; dz <= 1.0f; dz += 0.05f) {
            if (std::fabs(dx) < 0.2f && std::fabs(dz) < 0.2f) continue;
            const glm::vec4 p = light * glm::vec4(at.x() + dx, stageTop, at.z() + dz, 1.0f);
            const int u = static_cast<int>((p.x * 0.5f + 0.5f) * ShadowMap::Size);
            const int v = static_cast<int>((p.y * 0.5f + 0.5f) * ShadowMap::Size);
            ASSERT_TRUE(u >= 0 && u < ShadowMap::Size && v >= 0 && v < ShadowMap::Size);
            shadowed += depth[static_cast<size_t>(v) * ShadowMap::Size + u] < p.z * 0.5f + 0.5f - LitShaderBias;
        }
    EXPECT_GT(shadowed, 10) << "no shadow on the stage next to the character";
}

}  // namespace

namespace {

// The game cannot draw a frame without its shadow target: when the driver will not complete it, the game ends as
// a failure with a line that says why, instead of closing as if the player had quit.
TEST(GameStartTest, AShadowTargetThatCannotBeMadeEndsTheGameAsAFailure) {
    if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
    HeldKeys keys;
    Game game;
    state.reset();
    keys.press(GLFW_KEY_ENTER);
    const auto begin = [&game](int argc, char** argv) { return game.beginStartUp(argc, argv); };
    ASSERT_EQ(withWindowCommandLine(200, 150, begin), -1);
    ASSERT_LT(game.runStartUpStep(), 0);  // the window, and the GL entry points with it
    // The driver's answer, replaced through GLEW's entry point for the rest of this start: start-up makes the
    // target behind the menu, and play tries once more as it begins.
    const PFNGLCHECKFRAMEBUFFERSTATUSPROC driver = glCheckFramebufferStatus;
    glCheckFramebufferStatus = [](GLenum) -> GLenum { return GL_FRAMEBUFFER_INCOMPLETE_ATTACHMENT; };
    bool started = true;
    while (started && !game.loadingDone()) started = game.runStartUpStep() < 0;
    testing::internal::CaptureStderr();
    const bool goesOn = started && game.iterate();
    const std::string said = testing::internal::GetCapturedStderr();
    glCheckFramebufferStatus = driver;
    ASSERT_TRUE(started);
    EXPECT_FALSE(goesOn);
    EXPECT_EQ(game.phase, Game::Phase::Over);
    EXPECT_EQ(game.exitStatus, 1);
    EXPECT_NE(said.find("the shadow target could not be created"), std::string::npos) << said;
    game.shutDown();
}

}  // namespace
