// What a room leaves behind: its bodies leave the world with it, its audio system and music are released
// once, copies own nothing, and the parts of the course that are only pictures or only translucent behave.
#include <GL/glew.h>

#include <cmath>
#include <set>

#include "LevelFixture.h"
#include "audio/Audio.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"
#include "levels/Simpleroom.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "scene/AnimatedTexObject.h"
#include "scene/ComplexCollisionObject.h"
#include "scene/Note.h"
#include "scene/Player.h"
#include "scene/Plectrum.h"

namespace {

// Each count is one less than the length of the room's object list, 25 and 45, because the cinema
// screen has a body that is not added to the world.
constexpr int RockBodies = 24;     ///< 20 notes, 2 players, plectrum, guitar (the screen stays out)
constexpr int ClassicBodies = 44;  ///< 21 notes, 2 players, goal item, 6 cello parts, 14 tiles

/// A body that belongs to nobody's room: a room must neither take it along nor leave its own beside it.
struct ForeignBody {
    // Zero mass makes the body static, so stepping the world leaves it in place. There is no
    // motion state to supply a transform, so it is set by hand, far away from the rooms' objects.
    explicit ForeignBody(btDiscreteDynamicsWorld* world)
        : world(world), shape(btVector3(1, 1, 1)),
          body(0, nullptr, &shape, btVector3(0, 0, 0)) {
        body.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(500, -500, 500)));
        world->addRigidBody(&body);
    }
    // The world keeps a plain pointer to the body, so it has to be withdrawn before the member
    // dies. As a local of the test body, this object goes before TearDown deletes the world.
    ~ForeignBody() { world->removeRigidBody(&body); }

    // Declaration order matters: body is constructed with the address of shape, so shape has to
    // come first and be destroyed last.
    btDiscreteDynamicsWorld* world;
    btBoxShape shape;
    btRigidBody body;
};

/// GL names of the player resources every room loads on construction.
struct PlayerResourceNames {
    // Copies the plain GL names, so they can still be queried after the room is deleted. The
    // room's textures and meshes must be non-null, and at(0) throws if a mesh has no entries.
    explicit PlayerResourceNames(const Room& room)
        : playerTexture(room.playerTexture->id), wheelTexture(room.wheelTexture->id),
          playerMesh(room.playerMesh->getEntries().at(0)->vertexArray),
          droidMesh(room.droidMesh->getEntries().at(0)->vertexArray) {}

    bool allAlive() const {
        return glIsTexture(playerTexture) && glIsTexture(wheelTexture) && glIsVertexArray(playerMesh) &&
               glIsVertexArray(droidMesh);
    }
    // Not the negation of allAlive: if one of the four resources leaked, both functions would
    // return false. A release is proven only by this one.
    bool noneAlive() const {
        return !glIsTexture(playerTexture) && !glIsTexture(wheelTexture) && !glIsVertexArray(playerMesh) &&
               !glIsVertexArray(droidMesh);
    }

    GLuint playerTexture, wheelTexture, playerMesh, droidMesh;
};

}  // namespace

// Plays through the change of rooms in one world, comparing body and audio system counts with the
// values taken before any room existed.
TEST_F(LevelTest, RoomSwitchLeavesOnlyTheClassicRoomInTheWorld) {
    ForeignBody foreign(world);
    // The world is fresh, so this is 1, the foreign body. With the rock room built the count
    // becomes 1 + 24 = 25.
    const int bodiesBefore = world->getNumCollisionObjects();
    const int systemsBefore = audio::System::liveSystems();

    // Start-up order: the classic room exists (unbuilt) while the rock room is played.
    Classicroom* classic = new Classicroom(world);
    Rockroom* rock = new Rockroom(world);
    rock->buildLevel(lighting);
    // Also shows that the unbuilt classic room has added nothing.
    EXPECT_EQ(world->getNumCollisionObjects(), bodiesBefore + RockBodies);
    stepSeconds(1.0f);

    // The frame loop collects a good note: the contact clears alive, the opaque pass releases the body.
    Note* collected = rock->notes[0];
    // Both steps are needed to imitate a collected note: the flag alone leaves the body in the
    // world, and releasePhysics takes it out, so the count drops by one.
    collected->info->alive = false;
    collected->releasePhysics();
    EXPECT_EQ(world->getNumCollisionObjects(), bodiesBefore + RockBodies - 1);
    // The goal item reached: hidden again but persistent, so it keeps its body until the room goes.
    rock->specialItem->info->alive = false;

    // At this point one note has already lost its body and the goal item is hidden but still has
    // one. The destructor has to cope with both and end at the starting count.
    delete rock;
    EXPECT_EQ(world->getNumCollisionObjects(), bodiesBefore) << "the rock room left bodies behind";
    EXPECT_TRUE(inWorld(&foreign.body));
    EXPECT_EQ(audio::System::liveSystems(), systemsBefore + 1) << "only the classic room's music system stays";

    classic->buildLevel(lighting);
    // Holds the bodies allowed in the world. The foreign body is included because it has no
    // ObjectInfo, which the failure message below would read. The set also contains the screen's
    // body, so it has 46 entries against 45 in the world; the check therefore runs from world to
    // set only.
    std::set<const btCollisionObject*> classicBodies{&foreign.body};
    for (SceneObject* object : classic->getObjects()) classicBodies.insert(object->body);
    const btCollisionObjectArray& all = world->getCollisionObjectArray();
    EXPECT_EQ(all.size(), bodiesBefore + ClassicBodies);
    for (int i = 0; i < all.size(); ++i) {
        EXPECT_TRUE(classicBodies.count(all[i])) << "a body of kind "
                                                  << static_cast<ObjectInfo*>(all[i]->getUserPointer())->kind
                                                  << " belongs to no object of the classic room";
    }
    stepSeconds(0.5f);

    delete classic;
    EXPECT_EQ(world->getNumCollisionObjects(), bodiesBefore);
    EXPECT_TRUE(inWorld(&foreign.body));
    EXPECT_EQ(audio::System::liveSystems(), systemsBefore);
}

// Constructing a room must load its music and player resources and nothing else; deleting it must
// release exactly those.
TEST_F(LevelTest, UnbuiltRoomsReleaseOnlyTheirMusicAndPlayerResources) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to this pointer type. Their explicit Room*
        // return type is required, since a lambda returning Simpleroom* would not convert.
        Room* (*make)(btDiscreteDynamicsWorld*);
    };
    const Case cases[] = {
        {"intro room", [](btDiscreteDynamicsWorld* w) -> Room* { return new Simpleroom(w); }},
        {"classic room", [](btDiscreteDynamicsWorld* w) -> Room* { return new Classicroom(w); }},
    };
    ForeignBody foreign(world);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const int bodiesBefore = world->getNumCollisionObjects();
        const int systemsBefore = audio::System::liveSystems();

        Room* room = c.make(world);
        EXPECT_EQ(audio::System::liveSystems(), systemsBefore + 1);
        ASSERT_NE(room->soundSystem, nullptr);
        ASSERT_NE(room->music, nullptr);
        EXPECT_TRUE(room->music->isLoaded());
        EXPECT_EQ(room->music->mode(), audio::MODE_LOOP_NORMAL);
        EXPECT_EQ(world->getNumCollisionObjects(), bodiesBefore);
        EXPECT_TRUE(room->objects.empty());
        EXPECT_EQ(room->player, nullptr);
        EXPECT_EQ(room->droid, nullptr);
        EXPECT_EQ(room->skySphere, nullptr);
        EXPECT_EQ(room->specialItem, nullptr);
        EXPECT_EQ(room->droidShader, nullptr);
        EXPECT_EQ(room->whiteTexture, nullptr);
        ASSERT_NE(room->playerMesh, nullptr);
        ASSERT_NE(room->droidMesh, nullptr);
        ASSERT_NE(room->playerTexture, nullptr);
        ASSERT_NE(room->wheelTexture, nullptr);
        EXPECT_EQ(room->playerTexture->getPath(), Room::PlayerTexturePath);
        EXPECT_EQ(room->wheelTexture->getPath(), Room::WheelTexturePath);
        // Has to be taken before the delete, while the pointers are valid, and after the
        // assertions above have ruled out null.
        const PlayerResourceNames names(*room);
        EXPECT_TRUE(names.allAlive());

        delete room;
        EXPECT_EQ(audio::System::liveSystems(), systemsBefore);
        EXPECT_EQ(world->getNumCollisionObjects(), bodiesBefore);
        EXPECT_TRUE(inWorld(&foreign.body));
        EXPECT_TRUE(names.noneAlive()) << "the player resources outlived their room";
    }
}

// Copies a room by construction and by assignment, lets both copies die, then checks that the
// source still has its bodies, music and GL resources.
TEST_F(LevelTest, DestroyedCopyOfARoomLeavesTheSourceIntact) {
    Rockroom room(world);
    room.buildLevel(lighting);
    const std::vector<SceneObject*> listed = room.getObjects();
    const int bodies = world->getNumCollisionObjects();
    const int systems = audio::System::liveSystems();
    const PlayerResourceNames names(room);

    {
        // Only the Room part of the Rockroom is copied. Comparing the lists compares pointers, so
        // the copy has to share the objects, not clone them.
        Room copy(room);
        EXPECT_EQ(copy.objects, room.objects);
        EXPECT_EQ(copy.player, room.player);
        EXPECT_EQ(copy.music, room.music);
        // The frame loop's slot: empty until a real room is copied into it.
        Room slot(nullptr);
        EXPECT_EQ(slot.playerMesh, nullptr);
        slot = room;
        EXPECT_EQ(slot.getObjects(), listed);
        EXPECT_EQ(slot.specialItem, room.specialItem);
    }

    // Both copies are destroyed by now, so anything they wrongly released would show up from here
    // on.
    EXPECT_EQ(room.getObjects(), listed);
    EXPECT_EQ(world->getNumCollisionObjects(), bodies);
    EXPECT_EQ(audio::System::liveSystems(), systems);
    EXPECT_TRUE(room.music->isLoaded());
    EXPECT_TRUE(names.allAlive());
    for (SceneObject* object : listed) {
        // The screen's body is not in the world even in an intact room.
        if (object == room.cinemaScreen) continue;
        EXPECT_TRUE(inWorld(object->body));
    }
    // Stepping makes the world use the bodies it still holds, so one freed along with a copy could
    // surface here as well.
    stepSeconds(0.5f);
    EXPECT_EQ(room.specialItem->info->kind, SpecialItem);
}

TEST_F(LevelTest, CinemaScreensStayOutOfTheWorld) {
    Rockroom rock(world);
    rock.buildLevel(lighting);
    Classicroom classic(world);
    classic.buildLevel(lighting);
    for (const AnimatedTexObject* screen : {rock.cinemaScreen, classic.cinemaScreen}) {
        ASSERT_NE(screen, nullptr);
        ASSERT_NE(screen->body, nullptr);
        EXPECT_EQ(screen->info->kind, Screen);
        EXPECT_FALSE(inWorld(screen->body));
        // Bullet assigns this handle when an object is added to a world, so a null handle confirms
        // the result of the list search independently.
        EXPECT_EQ(screen->body->getBroadphaseHandle(), nullptr);
    }
}

namespace {
// Records whether a contact involves the target. The target may be reported as either of the two
// objects, so both are compared. Points up to 0.05 apart count as touching, because a resting body
// can hover slightly above its support.
struct TouchProbe : btCollisionWorld::ContactResultCallback {
    explicit TouchProbe(const btCollisionObject* target) : target(target) {}
    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* first, int, int,
                             const btCollisionObjectWrapper* second, int, int) override {
        if ((first->getCollisionObject() == target || second->getCollisionObject() == target) &&
            point.getDistance() <= 0.05f)
            touched = true;
        return 0;
    }
    const btCollisionObject* target;
    bool touched = false;
};
}  // namespace

// Lets a small box drop onto a translucent tile and checks that it comes to rest on top of it.
TEST_F(LevelTest, TranslucentTileStillCarriesWhatFallsOnIt) {
    Classicroom room(world);
    room.buildLevel(lighting);
    ComplexCollisionObject* tile = room.tiles[0];
    // Keeps the test meaningful: if tile 1 became opaque, the rest would no longer be about
    // translucency.
    ASSERT_FLOAT_EQ(tile->alpha, 0.7f);

    // Find a spot on the tile with nothing above it, so that the box can only land on the tile.
    btVector3 low, high;
    tile->body->getAabb(low, high);
    btVector3 landing;
    bool found = false;
    // Tries up to nine spots, the centre first and then the quarter points. For example, u = 0.25
    // lies a quarter of the way along the tile's x extent.
    for (float u : {0.5f, 0.25f, 0.75f}) {
        for (float w : {0.5f, 0.25f, 0.75f}) {
            // The ray starts 3 above the tile's top and ends 1 below its bottom. The spot counts
            // as free only if the first thing hit is the tile itself; a note or cello part in
            // between rejects it.
            const btVector3 from(low.x() + u * (high.x() - low.x()), high.y() + 3.0f, low.z() + w * (high.z() - low.z()));
            const btVector3 to(from.x(), low.y() - 1.0f, from.z());
            btCollisionWorld::ClosestRayResultCallback anything(from, to);
            world->rayTest(from, to, anything);
            if (anything.hasHit() && anything.m_collisionObject == tile->body) {
                landing = anything.m_hitPointWorld;
                found = true;
                break;
            }
        }
        // The inner break leaves only the w loop, so the outer one needs its own exit to keep the
        // spot found first.
        if (found) break;
    }
    ASSERT_TRUE(found) << "no free spot on tile 1 between " << describe({low.x(), low.y(), low.z()}) << " and "
                       << describe({high.x(), high.y(), high.z()});

    // The box is 0.4 wide and its centre starts 1.0 above the landing point, leaving 0.8 to fall.
    // Under gravity 10 that takes about 0.4 s, so the 2 s simulated below leave ample time to
    // settle.
    btBoxShape shape(btVector3(0.2f, 0.2f, 0.2f));
    btVector3 inertia;
    shape.calculateLocalInertia(1, inertia);
    btDefaultMotionState motion(
        btTransform(btQuaternion::getIdentity(), landing + btVector3(0, 1.0f, 0)));
    btRigidBody box(1, &motion, &shape, inertia);
    world->addRigidBody(&box);
    stepSeconds(2.0f);

    const btVector3 rest = box.getWorldTransform().getOrigin();
    TouchProbe probe(tile->body);
    world->contactTest(&box, probe);
    EXPECT_TRUE(probe.touched);
    EXPECT_LT(std::fabs(box.getLinearVelocity().y()), 0.05f);
    // Lying flat, the centre is 0.2 above the landing point. The bounds of 0.1 and 0.5 also admit
    // a tilted box, whose centre is at most about 0.35 from a corner.
    EXPECT_GT(rest.y(), landing.y() + 0.1f) << "the box sank into the tile";
    EXPECT_LT(rest.y(), landing.y() + 0.5f);
    // The box, its shape and its motion state are locals, while the world lives until TearDown.
    // The checks after addRigidBody are therefore EXPECT_, as an ASSERT_ would return without
    // reaching this line.
    world->removeRigidBody(&box);
}
