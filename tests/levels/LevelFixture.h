#pragma once
// Fixture of the room tests: a GL context, the generated game data as working directory, a clean game-wide
// state, the game's lighting program and a fresh physics world configured exactly as the game's own.
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <cstdio>
#include <string>

#include "base/GameState.h"
#include "render/Shader.h"
#include "scene/SceneObject.h"
#include "support/TestSupport.h"

class LevelTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::glContext();
        ASSERT_TRUE(testsupport::haveGameData()) << "the generated game data is missing in the working directory";
        state.reset();
        broadphase = new btDbvtBroadphase();
        configuration = new btDefaultCollisionConfiguration();
        dispatcher = new btCollisionDispatcher(configuration);
        solver = new btSequentialImpulseConstraintSolver();
        world = new btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration);
        world->setGravity(btVector3(0, -10, 0));
        lighting = new Shader("./shader/lightning");
    }

    void TearDown() override {
        delete lighting;
        delete world;
        delete solver;
        delete dispatcher;
        delete configuration;
        delete broadphase;
    }

    /// Fixed 1/60 s steps, one sub-step each, as the frame loop steps the world.
    void stepSeconds(float seconds) {
        const int steps = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < steps; ++i) world->stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
    }

    bool inWorld(const btCollisionObject* object) const {
        const btCollisionObjectArray& all = world->getCollisionObjectArray();
        return all.findLinearSearch(const_cast<btCollisionObject*>(object)) < all.size();
    }

    btDbvtBroadphase* broadphase = nullptr;
    btDefaultCollisionConfiguration* configuration = nullptr;
    btCollisionDispatcher* dispatcher = nullptr;
    btSequentialImpulseConstraintSolver* solver = nullptr;
    btDiscreteDynamicsWorld* world = nullptr;
    Shader* lighting = nullptr;
};

/// Origin of the body's motion-state transform: where the frame loop would draw the object.
inline glm::vec3 bodyOrigin(const SceneObject* object) {
    btTransform t;
    object->body->getMotionState()->getWorldTransform(t);
    return {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z()};
}

inline std::string describe(const glm::vec3& v) {
    char text[96];
    std::snprintf(text, sizeof text, "(%.3f, %.3f, %.3f)", v.x, v.y, v.z);
    return text;
}
