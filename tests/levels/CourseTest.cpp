// The course holds: with the generated models and the game's physics, everything that falls (notes, goal
// item, both players) comes to rest on the room's static course where the level places it. When this fails
// the level data is wrong, not the test.
#include <cmath>
#include <iterator>
#include <sstream>

#include "LevelFixture.h"
#include "RoomTables.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"

namespace {

constexpr float SettleSeconds = 5.0f;
constexpr float RestingSpeed = 0.05f;   ///< vertical speed below which a body counts as at rest
constexpr float PlacementSlack = 0.5f;  ///< how far a body may settle from its listed x and z
constexpr float ContactSlack = 0.05f;   ///< contactTest reports points at a small positive distance too

bool isCourse(const btCollisionObject* object) {
    const auto* info = static_cast<const ObjectInfo*>(object->getUserPointer());
    return object->isStaticObject() && info && (info->kind == Surface || info->kind == Instrument);
}

/// Finds whether a body is held up by the course: a contact with a static surface or instrument below it.
struct SupportProbe : btCollisionWorld::ContactResultCallback {
    SupportProbe(const btCollisionObject* self, float selfY) : self(self), selfY(selfY) {}

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        const bool selfFirst = first->getCollisionObject() == self;
        const btCollisionObject* other = selfFirst ? second->getCollisionObject() : first->getCollisionObject();
        const btVector3 onOther = selfFirst ? point.getPositionWorldOnB() : point.getPositionWorldOnA();
        if (point.getDistance() <= ContactSlack && isCourse(other) && onOther.y() < selfY) supported = true;
        return 0;
    }

    const btCollisionObject* self;
    float selfY;
    bool supported = false;
};

/// Lowest point of the course: a body below it has fallen off.
float courseBottom(btDiscreteDynamicsWorld* world) {
    float bottom = INFINITY;
    const btCollisionObjectArray& all = world->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        if (!isCourse(all[i])) continue;
        btVector3 low, high;
        all[i]->getCollisionShape()->getAabb(all[i]->getWorldTransform(), low, high);
        bottom = std::fmin(bottom, low.y());
    }
    return bottom;
}

bool falls(int kind) { return kind == GoodNote || kind == BadNote || kind == SpecialItem || kind == Character; }

void expectCourseHolds(btDiscreteDynamicsWorld* world, const std::vector<SceneObject*>& objects,
                       const ListedObject* listed, size_t count, const char* room) {
    ASSERT_EQ(objects.size(), count);
    const float bottom = courseBottom(world);
    ASSERT_TRUE(std::isfinite(bottom)) << room << " has no course in the world";

    for (size_t i = 0; i < count; ++i) {
        if (!falls(listed[i].kind)) continue;
        const SceneObject* object = objects[i];
        const glm::vec3 at = bodyOrigin(object);
        const float vy = object->body->getLinearVelocity().y();
        SupportProbe probe(object->body, at.y);
        world->contactTest(object->body, probe);

        std::ostringstream where;
        where << room << " " << listed[i].name << " (entry " << i << "), listed at " << describe(listed[i].position)
              << ", after " << SettleSeconds << " s at " << describe(at) << " with vertical speed " << vy;
        EXPECT_LT(std::fabs(vy), RestingSpeed) << where.str() << ": still moving";
        EXPECT_LT(std::fabs(at.x - listed[i].position.x), PlacementSlack) << where.str() << ": drifted in x";
        EXPECT_LT(std::fabs(at.z - listed[i].position.z), PlacementSlack) << where.str() << ": drifted in z";
        EXPECT_GT(at.y, bottom) << where.str() << ": below the course (bottom " << bottom << ")";
        EXPECT_TRUE(probe.supported) << where.str() << ": not resting on the course";
    }

    // Nothing at all may have gone below the course, listed or not.
    const btCollisionObjectArray& all = world->getCollisionObjectArray();
    for (int i = 0; i < all.size(); ++i) {
        if (all[i]->isStaticObject()) continue;
        EXPECT_GT(all[i]->getWorldTransform().getOrigin().y(), bottom)
            << room << ": a body of kind " << static_cast<const ObjectInfo*>(all[i]->getUserPointer())->kind
            << " fell below the course";
    }
}

}  // namespace

TEST_F(LevelTest, RockroomCourseHoldsNotesPlectrumAndPlayers) {
    Rockroom room(world);
    room.buildLevel(lighting);
    stepSeconds(SettleSeconds);
    expectCourseHolds(world, room.getObjects(), RockList, std::size(RockList), "rock room");
}

TEST_F(LevelTest, ClassicroomCourseHoldsNotesGoalItemAndPlayers) {
    Classicroom room(world);
    room.buildLevel(lighting);
    stepSeconds(SettleSeconds);
    expectCourseHolds(world, room.getObjects(), ClassicList, std::size(ClassicList), "classic room");
}
