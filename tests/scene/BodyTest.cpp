// Rigid bodies of the scene objects: what each class builds, how its bodies behave in a running world, and
// what its destructor leaves behind.
#include <functional>

#include "SceneFixture.h"
#include "scene/AnimatedTexObject.h"
#include "scene/ComplexCollisionObject.h"
#include "scene/Note.h"
#include "scene/Player.h"
#include "scene/Plectrum.h"

using namespace scenetest;

namespace {

class Bodies : public SceneTest {
protected:
    void SetUp() override {
        SceneTest::SetUp();
        noteMesh = new Mesh("models/note.dae");
        playerMesh = new Mesh("models/player.dae");
        floorMesh = new Mesh("models/floor.dae");
        flatMesh = new Mesh("models/flat.dae");
        colour = new Texture("models/colour.png", false, 0);
    }
    void TearDown() override {
        delete colour;
        delete flatMesh;
        delete floorMesh;
        delete playerMesh;
        delete noteMesh;
        SceneTest::TearDown();
    }

    static glm::vec3 origin(const SceneObject& object) {
        const btVector3& o = object.body->getWorldTransform().getOrigin();
        return glm::vec3(o.x(), o.y(), o.z());
    }
    static btVector3 halfExtents(const SceneObject& object) {
        return static_cast<btBoxShape*>(object.shape)->getHalfExtentsWithMargin();
    }
    static bool unrotated(const SceneObject& object) {
        btQuaternion q = object.body->getWorldTransform().getRotation();
        return std::fabs(q.x()) < 1e-6f && std::fabs(q.y()) < 1e-6f && std::fabs(q.z()) < 1e-6f &&
               object.body->getAngularVelocity().length() < 1e-6f;
    }

    PhysicsWorld physics;
    Mesh* noteMesh = nullptr;
    Mesh* playerMesh = nullptr;
    Mesh* floorMesh = nullptr;
    Mesh* flatMesh = nullptr;
    Texture* colour = nullptr;
};

/// A new object seen through its base part, with the deletion through its own class (the base part has no
/// virtual destructor, as the rooms know: they delete each object as what it is).
struct Made {
    SceneObject* object;
    std::function<void()> destroy;
};
template <class T>
Made made(T* object) {
    return {object, [object] { delete object; }};
}
using Factory = std::function<Made(btDynamicsWorld*)>;

}  // namespace

TEST_F(Bodies, EachClassBuildsItsBodyByTheSharedRecipe) {
    struct RecipeCase {
        const char* name;
        Factory make;
        int kind;
        bool dynamic;
        bool inWorld;
        glm::vec3 start;
        btVector3 halfExtents;  ///< zero for the triangle shape
    };
    const glm::vec3 at(1, 2, 3);
    const float k = 2.0f;  // every box scales with the object's scale
    const RecipeCase cases[] = {
        {"good note", [&](btDynamicsWorld* w) { return made(new Note(noteMesh, nullptr, colour, w, at, GoodNote, k)); },
         GoodNote, true, true, at, btVector3(0.2f, 0.3f, 0.2f)},
        {"bad note", [&](btDynamicsWorld* w) { return made(new Note(noteMesh, nullptr, colour, w, at, BadNote, k)); },
         BadNote, true, true, at, btVector3(0.2f, 0.3f, 0.2f)},
        {"plectrum: one unit taller",
         [&](btDynamicsWorld* w) { return made(new Plectrum(noteMesh, nullptr, colour, w, at, k)); }, SpecialItem, true,
         true, at, btVector3(0.2f, 0.8f, 0.2f)},
        {"player: 0.15 lower", [&](btDynamicsWorld* w) { return made(new Player(playerMesh, nullptr, colour, w, k)); },
         Character, true, true, glm::vec3(-2, 5, 0), btVector3(0.6f, 0.375f, 0.4f)},
        {"instrument",
         [&](btDynamicsWorld* w) {
             return made(new ComplexCollisionObject(floorMesh, nullptr, colour, w, at, Instrument, k));
         },
         Instrument, false, true, at, btVector3(0, 0, 0)},
        {"flat screen: 0.1 high",
         [&](btDynamicsWorld* w) { return made(new AnimatedTexObject(flatMesh, nullptr, colour, w, at, k, 4)); },
         Screen, false, false, at, btVector3(2.0f, 0.05f, 1.0f)},
    };
    for (const RecipeCase& c : cases) {
        SCOPED_TRACE(c.name);
        int before = physics.bodies();
        Made built = c.make(&physics.world);
        SceneObject* object = built.object;
        ASSERT_NE(object->body, nullptr);
        ASSERT_NE(object->info, nullptr);
        EXPECT_EQ(object->info->kind, c.kind);
        EXPECT_EQ(object->body->getUserPointer(), object->info);
        EXPECT_EQ(object->body->getCollisionShape(), object->shape);
        EXPECT_EQ(physics.bodies() - before, c.inWorld ? 1 : 0);
        EXPECT_EQ(object->body->getInvMass(), c.dynamic ? 1.0f : 0.0f);
        EXPECT_EQ(object->body->isStaticObject(), !c.dynamic);
        EXPECT_EQ((object->body->getCollisionFlags() & btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK) != 0, c.dynamic);
        EXPECT_EQ(object->body->getAngularFactor(), c.dynamic ? btVector3(0, 0, 0) : btVector3(1, 1, 1));
        // Bullet's defaults, which the driving and the resting of notes are tuned to.
        EXPECT_FLOAT_EQ(object->body->getFriction(), 0.5f);
        EXPECT_FLOAT_EQ(object->body->getRestitution(), 0.0f);
        EXPECT_FLOAT_EQ(object->body->getLinearDamping(), 0.0f);
        EXPECT_EQ(origin(*object), c.start);
        EXPECT_TRUE(unrotated(*object));
        EXPECT_EQ(object->transform.scale, glm::vec3(k));
        if (object->shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
            btVector3 h = halfExtents(*object);
            EXPECT_NEAR(h.x(), c.halfExtents.x(), 1e-5f);
            EXPECT_NEAR(h.y(), c.halfExtents.y(), 1e-5f);
            EXPECT_NEAR(h.z(), c.halfExtents.z(), 1e-5f);
        } else {
            // The exact triangles of the model, not scaled with the picture.
            ASSERT_EQ(object->shape->getShapeType(), TRIANGLE_MESH_SHAPE_PROXYTYPE);
            btVector3 lo, hi;
            object->shape->getAabb(btTransform::getIdentity(), lo, hi);
            EXPECT_NEAR(lo.x(), -10.0f, 0.1f);
            EXPECT_NEAR(hi.x(), 10.0f, 0.1f);
            EXPECT_NEAR(lo.y(), -1.0f, 0.1f);
        }
        built.destroy();
        EXPECT_EQ(physics.bodies(), before);
    }
}

TEST_F(Bodies, PlectrumStartsHiddenAndPersistentButSolid) {
    Plectrum item(noteMesh, nullptr, colour, &physics.world, glm::vec3(0, 0.5f, 0), 1.0f);
    EXPECT_FALSE(item.info->alive);
    EXPECT_TRUE(item.info->persistent);
    EXPECT_EQ(physics.bodies(), 1);
}

TEST_F(Bodies, DroppedNoteLandsUprightAndRests) {
    ComplexCollisionObject floor(floorMesh, nullptr, colour, &physics.world, glm::vec3(0, 0, 0), Surface, 1.0f);
    Note note(noteMesh, nullptr, colour, &physics.world, glm::vec3(0.3f, 3.0f, -0.2f), GoodNote, 1.0f);
    for (int frame = 0; frame < 180; ++frame) physics.step(1.0 / 60.0);

    note.syncPosition();
    // Resting on the floor's top face (y = 0) on its own half height, where it was dropped.
    EXPECT_NEAR(note.transform.position.y, NoteSize.y / 2, 0.02f);
    EXPECT_NEAR(note.transform.position.x, 0.3f, 1e-3f);
    EXPECT_NEAR(note.transform.position.z, -0.2f, 1e-3f);
    EXPECT_LT(note.body->getLinearVelocity().length(), 0.01f);
    EXPECT_TRUE(unrotated(note));
}

// A box lying mostly over an edge, with a heavy block dropped on its free end, would topple if it could.
TEST_F(Bodies, DynamicBodiesNeverRotateWhateverHitsThem) {
    struct Case {
        const char* name;
        Factory make;
    };
    const Case cases[] = {
        {"note",
         [&](btDynamicsWorld* w) {
             return made(new Note(noteMesh, nullptr, colour, w, glm::vec3(0, 1, 0), BadNote, 1.0f));
         }},
        {"plectrum",
         [&](btDynamicsWorld* w) {
             return made(new Plectrum(noteMesh, nullptr, colour, w, glm::vec3(0, 1, 0), 1.0f));
         }},
        {"player", [&](btDynamicsWorld* w) { return made(new Player(playerMesh, nullptr, colour, w, 1.0f)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld world;
        Made built = c.make(&world.world);
        SceneObject* object = built.object;
        btVector3 p = object->body->getWorldTransform().getOrigin();
        btVector3 h = halfExtents(*object);
        // The ledge holds only the last 30 % of the box along x.
        StaticBox ledge(&world.world, btVector3(5, 0.5f, 5),
                        btVector3(p.x() - 0.4f * h.x() - 5, p.y() - h.y() - 0.51f, p.z()), Surface);
        btBoxShape blockShape(btVector3(0.05f, 0.05f, 0.05f));
        btVector3 inertia;
        blockShape.calculateLocalInertia(5.0f, inertia);
        btDefaultMotionState blockMotion(
            btTransform(btQuaternion::getIdentity(), p + btVector3(0.8f * h.x(), h.y() + 0.3f, 0)));
        btRigidBody block(5.0f, &blockMotion, &blockShape, inertia);
        world.world.addRigidBody(&block);
        // And a direct off-centre kick.
        object->body->applyImpulse(btVector3(0, 0, 2), btVector3(h.x(), 0, 0));

        for (int frame = 0; frame < 120; ++frame) {
            world.step(1.0 / 60.0);
            ASSERT_TRUE(unrotated(*object)) << "frame " << frame;
        }
        // It still lies on the ledge: held up by the corner it could not roll off.
        EXPECT_GT(object->body->getWorldTransform().getOrigin().y(), p.y() - 0.05f);
        world.world.removeRigidBody(&block);
        built.destroy();
    }
}

TEST_F(Bodies, TriangleObjectCollidesWithItsFirstEntryOnly) {
    testsupport::writeBoxModel("models/two-parts.dae", {{glm::vec3(-3, -1, -1), glm::vec3(-1, 0, 1)},
                                                        {glm::vec3(1, -1, -1), glm::vec3(3, 0, 1)}});
    Mesh model("models/two-parts.dae");
    ASSERT_EQ(model.getEntries().size(), 2u);
    ComplexCollisionObject platform(&model, nullptr, colour, &physics.world, glm::vec3(0, 0, 0), Surface, 1.0f);
    Note overFirst(noteMesh, nullptr, colour, &physics.world, glm::vec3(-2, 1, 0), GoodNote, 1.0f);
    Note overSecond(noteMesh, nullptr, colour, &physics.world, glm::vec3(2, 1, 0), GoodNote, 1.0f);
    for (int frame = 0; frame < 90; ++frame) physics.step(1.0 / 60.0);
    EXPECT_NEAR(overFirst.body->getWorldTransform().getOrigin().y(), NoteSize.y / 2, 0.02f);
    EXPECT_LT(overSecond.body->getWorldTransform().getOrigin().y(), -2.0f);
}

TEST_F(Bodies, TriangleObjectWithoutEntriesIsAnEmptyStaticBody) {
    Mesh broken("models/missing.dae");
    ASSERT_TRUE(broken.getEntries().empty());
    ComplexCollisionObject empty(&broken, nullptr, colour, &physics.world, glm::vec3(0, 0, 0), Surface, 1.0f);
    EXPECT_TRUE(empty.body->isStaticObject());
    EXPECT_EQ(empty.body->getUserPointer(), empty.info);
    EXPECT_EQ(physics.bodies(), 1);

    // A player falling right through its place, querying its contacts every frame, finds nothing to touch.
    Player player(playerMesh, nullptr, colour, &physics.world, 1.0f);
    player.body->getWorldTransform().setOrigin(btVector3(0, 0.5f, 0));
    for (int frame = 0; frame < 30; ++frame) {
        physics.step(1.0 / 60.0);
        player.updateMovement(camera, 1.0f / 60.0f);
    }
    EXPECT_FALSE(player.info->touched);
    EXPECT_LT(player.body->getWorldTransform().getOrigin().y(), -0.5f);
}

TEST_F(Bodies, FlatScreenIsOutOfTheWorld) {
    AnimatedTexObject screen(flatMesh, nullptr, colour, &physics.world, glm::vec3(0, 0.5f, 0), 1.0f, 4);
    EXPECT_TRUE(screen.animated);
    EXPECT_EQ(screen.frameCount, 4);
    EXPECT_EQ(physics.bodies(), 0);
    // Nothing collides with it: a note dropped through it keeps falling.
    Note note(noteMesh, nullptr, colour, &physics.world, glm::vec3(0, 2, 0), GoodNote, 1.0f);
    for (int frame = 0; frame < 60; ++frame) physics.step(1.0 / 60.0);
    EXPECT_LT(note.body->getWorldTransform().getOrigin().y(), -2.0f);
}

TEST_F(Bodies, DestroyingANoteReleasesWhatIsStillThere) {
    // Alive: its destructor takes the body out of the world.
    Note* live = new Note(noteMesh, nullptr, colour, &physics.world, glm::vec3(0, 1, 0), GoodNote, 1.0f);
    EXPECT_EQ(physics.bodies(), 1);
    delete live;
    EXPECT_EQ(physics.bodies(), 0);

    // Collected and released by the frame loop: only the record is left for the destructor.
    Note* collected = new Note(noteMesh, nullptr, colour, &physics.world, glm::vec3(0, 1, 0), GoodNote, 1.0f);
    collected->setNormalMap(colour);
    collected->info->alive = false;
    collected->releasePhysics();
    EXPECT_EQ(physics.bodies(), 0);
    EXPECT_EQ(collected->body, nullptr);
    EXPECT_EQ(collected->shape, nullptr);
    EXPECT_EQ(collected->defaultNormalMap, nullptr);
    ASSERT_NE(collected->info, nullptr);
    collected->releasePhysics();  // a second release finds nothing left
    delete collected;

    // Collected in the very last frame, before the frame loop could release it: it must not stay in the world.
    Note* late = new Note(noteMesh, nullptr, colour, &physics.world, glm::vec3(0, 1, 0), GoodNote, 1.0f);
    late->info->alive = false;
    delete late;
    EXPECT_EQ(physics.bodies(), 0);
    physics.step(1.0 / 60.0);
}
