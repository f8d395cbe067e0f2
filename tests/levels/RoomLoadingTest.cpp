// A room's files loaded ahead, one per loop iteration: they touch no physics world, and buildLevel then builds
// from them alone, loading nothing more.
#include <memory>

#include "levels/Classicroom.h"
#include "levels/LevelFixture.h"
#include "levels/Rockroom.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "scene/AnimatedTexObject.h"
#include "scene/SkySphere.h"

namespace {

TEST_F(LevelTest, FilesLoadedAheadAddNoBodyAndBuildLevelLoadsNothingMore) {
    struct Case {
        const char* name;
        Room* (*make)(btDiscreteDynamicsWorld*);
        void (*build)(Room*, Shader*);
        /// The room's cinema frames, which must all be in once loading is over.
        const Texture* (*cinema)(const Room*);
        int frames;
    };
    const Case cases[] = {
        {"rock room", [](btDiscreteDynamicsWorld* w) -> Room* { return new Rockroom(w); },
         [](Room* r, Shader* s) { static_cast<Rockroom*>(r)->buildLevel(s); },
         [](const Room* r) -> const Texture* { return static_cast<const Rockroom*>(r)->cinemaSequence; }, 224},
        {"classic room", [](btDiscreteDynamicsWorld* w) -> Room* { return new Classicroom(w); },
         [](Room* r, Shader* s) { static_cast<Classicroom*>(r)->buildLevel(s); },
         [](const Room* r) -> const Texture* { return static_cast<const Classicroom*>(r)->cinemaSequence; }, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<Room> room(c.make(world));
        ASSERT_GT(room->loadCount(), 0u);
        std::size_t loads = 0;
        while (room->loadNext()) {
            ++loads;
            ASSERT_EQ(world->getNumCollisionObjects(), 0) << "a load put a body into the world: " << room->nextLoad();
        }
        EXPECT_EQ(loads, room->loadCount());
        EXPECT_TRUE(room->loaded());
        EXPECT_STREQ(room->nextLoad(), "");
        const Texture* cinema = c.cinema(room.get());
        ASSERT_NE(cinema, nullptr);
        EXPECT_EQ(cinema->framesLoaded, c.frames);

        // The building uses what was loaded: the same meshes and textures, no second copy of any.
        const Mesh* playerMesh = room->playerMesh;
        const Texture* white = room->whiteTexture;
        c.build(room.get(), lighting);
        EXPECT_EQ(room->loadsDone, room->loadCount());
        EXPECT_EQ(room->whiteTexture, white);
        EXPECT_EQ(room->playerMesh, playerMesh);
        EXPECT_EQ(c.cinema(room.get()), cinema);
        EXPECT_GT(world->getNumCollisionObjects(), 20);
        room.reset();
        EXPECT_EQ(world->getNumCollisionObjects(), 0);
    }
}

}  // namespace

// The classical hall's warm-up draws look-alikes before the switch builds the hall: between them they must
// bring every program, texture and blending the built hall draws, and none may touch the world.
TEST_F(LevelTest, ClassicroomLookAlikesBringEveryProgramTextureAndBlendingTheBuiltHallDraws) {
    Classicroom room(world);
    while (room.loadNext()) {
    }
    const std::vector<std::unique_ptr<SceneObject>> alikes = room.lookAlikes(lighting);
    EXPECT_EQ(world->getNumCollisionObjects(), 0);
    for (const auto& alike : alikes) EXPECT_EQ(alike->body, nullptr);

    room.buildLevel(lighting);
    ASSERT_NE(room.skySphere, nullptr);
    bool skyBrought = false;
    for (const auto& alike : alikes)
        skyBrought = skyBrought || (alike->shader == room.skySphere->shader && alike->texture == room.skySphere->texture);
    EXPECT_TRUE(skyBrought) << "no look-alike draws the sky's program and texture";
    for (const SceneObject* object : room.objects) {
        bool brought = false, normalMapBrought = object->normalMap == nullptr;
        for (const auto& alike : alikes) {
            brought = brought || (alike->shader == object->shader && alike->texture == object->texture &&
                                  (alike->alpha < 1.0f) == (object->alpha < 1.0f));
            normalMapBrought = normalMapBrought || alike->normalMap == object->normalMap;
        }
        EXPECT_TRUE(brought) << "no look-alike draws the program, texture and blending of " << object->mesh;
        EXPECT_TRUE(normalMapBrought) << "no look-alike brings the normal map " << object->normalMap->path;
    }
}
