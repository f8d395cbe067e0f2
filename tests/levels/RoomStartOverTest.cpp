// A room started over for a new run against the same room freshly built: out of its old world whole, then in a new
// world the same bodies in the same order, at the same places, moving the same way step for step, with the
// collected notes back and the collision shapes with their triangle trees kept.
#include <memory>
#include <vector>

#include "LevelFixture.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"
#include "scene/Note.h"
#include "scene/Player.h"

namespace {

/// A physics world configured as the game's own, besides the fixture's.
struct OwnWorld {
    OwnWorld()
        : dispatcher(&configuration), world(&dispatcher, &broadphase, &solver, &configuration) {
        world.setGravity(btVector3(0, -10, 0));
    }
    btDbvtBroadphase broadphase;
    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world;
};

/// Every body of `world` in its order: kind, placement, speed and mass.
std::vector<float> bodiesOf(btDiscreteDynamicsWorld& world) {
    std::vector<float> numbers;
    const btCollisionObjectArray& all = world.getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        const btRigidBody* body = btRigidBody::upcast(all[i]);
        numbers.push_back(static_cast<float>(static_cast<const ObjectInfo*>(body->getUserPointer())->kind));
        for (int axis = 0; axis < 3; ++axis) {
            numbers.push_back(body->getWorldTransform().getOrigin()[axis]);
            numbers.push_back(body->getLinearVelocity()[axis]);
        }
        numbers.push_back(body->getInvMass());
    }
    return numbers;
}

void stepSecond(btDiscreteDynamicsWorld& world) {
    for (int i = 0; i < 60; ++i) world.stepSimulation(1.0f / 60.0f, 1, 1.0f / 60.0f);
}

/// Plays `played` a little in its own world (a second of steps, a note collected, the character pushed off its
/// course), takes it out, starts it over in a new world and sets it against `fresh`, built in a world of its own.
template <typename RoomType>
void expectStartedOverAsFresh(RoomType& played, btDiscreteDynamicsWorld& playedWorld,
                              btDiscreteDynamicsWorld& freshWorld, btDiscreteDynamicsWorld& nextWorld,
                              Shader* lighting) {
    const std::vector<float> atBuild = bodiesOf(freshWorld);
    const size_t objectCount = played.objects.size();
    stepSecond(playedWorld);
    Note* collected = played.notes[0];
    collected->info->alive = false;
    collected->releasePhysics();
    played.player->body->applyCentralImpulse(btVector3(2, 1, 0));
    played.player->transform.turnAngle = 1.0f;
    stepSecond(playedWorld);
    btCollisionShape* triangles = played.stage->shape;
    triangles->setUserIndex(77);

    played.leaveWorld();
    EXPECT_EQ(playedWorld.getNumCollisionObjects(), 0) << "a body stayed in the old world";
    played.startOver(&nextWorld, lighting);

    EXPECT_EQ(bodiesOf(nextWorld), atBuild) << "the bodies entered the new world otherwise than at the build";
    EXPECT_EQ(played.objects.size(), objectCount);
    EXPECT_EQ(played.stage->shape->getUserIndex(), 77) << "the stage's triangle tree was built again";
    EXPECT_EQ(played.player->transform.turnAngle, 0.0f);
    EXPECT_TRUE(played.notes[0]->info->alive);
    stepSecond(nextWorld);
    stepSecond(freshWorld);
    EXPECT_EQ(bodiesOf(nextWorld), bodiesOf(freshWorld)) << "the started-over room moves otherwise than a fresh one";
}

}  // namespace

TEST_F(LevelTest, ARockRoomStartedOverIsTheFreshlyBuiltOne) {
    OwnWorld playedWorld, freshWorld, nextWorld;
    Rockroom played(&playedWorld.world), fresh(&freshWorld.world);
    played.buildLevel(lighting);
    fresh.buildLevel(lighting);
    expectStartedOverAsFresh(played, playedWorld.world, freshWorld.world, nextWorld.world, lighting);
}

TEST_F(LevelTest, AClassicalRoomStartedOverIsTheFreshlyBuiltOne) {
    OwnWorld playedWorld, freshWorld, nextWorld;
    Classicroom played(&playedWorld.world), fresh(&freshWorld.world);
    played.buildLevel(lighting);
    fresh.buildLevel(lighting);
    // The transparency toggle as a player leaves it: the new run's objects are built translucent again.
    for (SceneObject* object : played.objects) std::swap(object->alpha, object->alternateAlpha);
    expectStartedOverAsFresh(played, playedWorld.world, freshWorld.world, nextWorld.world, lighting);
    for (size_t i = 0; i < played.objects.size(); ++i)
        EXPECT_EQ(played.objects[i]->alpha, fresh.objects[i]->alpha) << "object " << i;
}
