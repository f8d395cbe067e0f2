#pragma once
// The whole game frame by frame for tests: real executable code, generated data, real physics, held keys and a
// fixed frame time of 1/60 s set through the game's clock.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <array>
#include <vector>

#include "base/GameState.h"
#include "base/HeldKeys.h"
#include "core/Game.h"
#include "core/GameStart.h"
#include "platform/Clock.h"
#include "scene/Player.h"
#include "support/TestSupport.h"

constexpr double FrameTime = 1.0 / 60.0;

/// A started game in a small window, past the menu, with everything landed on the course.
class GameFixture : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
        // A small window: the rules do not depend on the picture's size, and the software renderer is faster.
        ASSERT_TRUE(startToMenu(game, keys, 400, 300));
        ASSERT_TRUE(passMenu(game, keys));
        ASSERT_TRUE(game.startConfirmed);
        clock = 0.0;
        // Let both vehicles and every note fall onto the course.
        frames(120);
    }
    void TearDown() override {
        if (game.world) game.shutDown();
    }

    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock += FrameTime;
            Clock::set(clock);
            game.frame();
        }
    }

    /// The room being played, finished: its goal reached and the frame that acts on it run (the switch, or the
    /// win in the classical room).
    void finishRoom() {
        reachRoomGoal();
        frames(1);
    }

    /// Stands `object` on the floor against the active player's side (+1: its +x side, -1: its -x side), just
    /// overlapping, so that the next contact query finds the two touching without a violent push apart.
    void placeAtPlayer(SceneObject* object, int side = 1) {
        btVector3 playerMin, playerMax, objectMin, objectMax;
        game.activePlayer()->body->getAabb(playerMin, playerMax);
        object->body->getAabb(objectMin, objectMax);
        const btVector3 playerCentre = (playerMin + playerMax) * 0.5f;
        const btVector3 objectHalf = (objectMax - objectMin) * 0.5f;
        const float playerHalfX = (playerMax.x() - playerMin.x()) * 0.5f;
        btTransform at;
        at.setIdentity();
        at.setOrigin(btVector3(playerCentre.x() + side * (playerHalfX + objectHalf.x() - 0.02f),
                               playerMin.y() + objectHalf.y() + 0.01f, playerCentre.z()));
        object->body->setWorldTransform(at);
        object->body->getMotionState()->setWorldTransform(at);
        object->body->setLinearVelocity(btVector3(0, 0, 0));
        object->body->activate(true);
        // A teleported body's broadphase box moves only at the next simulation step; move it now so that the
        // contact query finds it whether or not this frame's step runs.
        game.world->updateSingleAabb(object->body);
    }

    /// A respawn leaves a fresh body at the start, at rest, that has touched nothing yet (the freed body's memory
    /// may well be reused, so its address tells nothing).
    static bool justRespawned(Player* player) {
        return player->body->getWorldTransform().getOrigin() == btVector3(-2, 5, 0) &&
               player->body->getLinearVelocity() == btVector3(0, 0, 0) && !player->info->touched;
    }

    using Pixel = std::array<unsigned char, 3>;
    /// A pixel of the picture last shown, at a fraction of the window's width and height.
    Pixel pixelAt(float fx, float fy) {
        Pixel p{};
        glReadBuffer(GL_BACK);
        glReadPixels(static_cast<int>(fx * state.screenWidth), static_cast<int>(fy * state.screenHeight), 1, 1, GL_RGB,
                     GL_UNSIGNED_BYTE, p.data());
        return p;
    }

    std::vector<SceneObject*> notesOfKind(int kind) {
        std::vector<SceneObject*> found;
        for (SceneObject* o : state.activeObjects)
            if (o->info->kind == kind) found.push_back(o);
        return found;
    }

    HeldKeys keys;
    Game game;
    double clock = 0.0;
};
