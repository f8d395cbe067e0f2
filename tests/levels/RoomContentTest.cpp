// The object lists the rooms hand to the frame loop, checked entry by entry against the level design, with
// the generated game data.
#include <iterator>
#include <map>
#include <string>

#include "LevelFixture.h"
#include "RoomTables.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"
#include "render/Mesh.h"
#include "render/Texture.h"
#include "scene/AnimatedTexObject.h"
#include "scene/ComplexCollisionObject.h"
#include "scene/Note.h"
#include "scene/Player.h"
#include "scene/Plectrum.h"
#include "scene/SkySphere.h"

namespace {

// Translates the tags of a room table into the pointers held by the room under test. The pointers
// are borrowed, so the room must outlive the maps. Lookups go through at(), which throws on an
// unknown tag and so fails the test instead of comparing against a silent null.
struct RoomParts {
    std::map<std::string, Mesh*> meshes;
    std::map<std::string, Shader*> shaders;
};

// Pairs objects[i] with listed[i], so the order of the list is checked along with the contents.
// Its ASSERT_ macros return from this helper only; the calling test carries on, which is why
// callers check the size again before they index.
void expectListed(const std::vector<SceneObject*>& objects, const ListedObject* listed, size_t count,
                  const RoomParts& parts) {
    // Must come before the loop: with equal sizes, each index below count is valid in both
    // sequences.
    ASSERT_EQ(objects.size(), count);
    for (size_t i = 0; i < count; ++i) {
        const ListedObject& expected = listed[i];
        // Adds the index and name to any failure reported in this iteration, as the checks below
        // mostly print bare values.
        SCOPED_TRACE("entry " + std::to_string(i) + " (" + expected.name + ")");
        const SceneObject* object = objects[i];
        ASSERT_NE(object, nullptr);
        ASSERT_NE(object->info, nullptr);
        ASSERT_NE(object->body, nullptr);
        EXPECT_EQ(object->info->kind, expected.kind);
        EXPECT_EQ(object->mesh, parts.meshes.at(expected.mesh)) << "drawn with another mesh than " << expected.mesh;
        EXPECT_EQ(object->shader, parts.shaders.at(expected.shader)) << "drawn with another program than "
                                                                     << expected.shader;
        ASSERT_NE(object->texture, nullptr);
        EXPECT_EQ(object->texture->getPath(), expected.texture);
        // In the rock table only the droid has a normal map; in the classic table the droid and
        // the tiles do. Such an object must also carry a default normal map. Entries without one
        // must have a null pointer, and their default is not checked.
        if (expected.normalMap) {
            ASSERT_NE(object->normalMap, nullptr);
            EXPECT_EQ(object->normalMap->getPath(), expected.normalMap);
            EXPECT_NE(object->defaultNormalMap, nullptr);
        } else {
            EXPECT_EQ(object->normalMap, nullptr);
        }
        // Valid as the start position only while the world has not been stepped. The tolerance is
        // tight: near x = 45.8 neighbouring floats lie about 3.8e-6 apart, so 1e-5 allows roughly
        // two of them.
        const glm::vec3 start = bodyOrigin(object);
        EXPECT_NEAR(start.x, expected.position.x, 1e-5f);
        EXPECT_NEAR(start.y, expected.position.y, 1e-5f);
        EXPECT_NEAR(start.z, expected.position.z, 1e-5f);
        EXPECT_FLOAT_EQ(object->alpha, expected.alpha);
        EXPECT_FLOAT_EQ(object->alternateAlpha, 1.0f);
        // Only the goal item starts hidden, kept in the world until the tenth good note wakes it.
        const bool goal = expected.kind == SpecialItem;
        EXPECT_EQ(object->info->alive, !goal);
        EXPECT_EQ(object->info->persistent, goal);
    }
}

// Runs before expectListed, because a mesh pointer that is null on both sides would compare equal
// there. A null mesh ends the check at once, while an empty one is reported and the remaining tags
// are still visited.
void expectMeshesLoaded(const RoomParts& parts) {
    for (const auto& [tag, mesh] : parts.meshes) {
        ASSERT_NE(mesh, nullptr) << tag;
        EXPECT_FALSE(mesh->getEntries().empty()) << tag << " has no geometry: wrong path or missing data";
    }
}

}  // namespace

// The 25 entries are 20 notes, two players, the plectrum, the screen and the guitar.
TEST_F(LevelTest, RockroomListsItsTwentyFiveObjectsInOrder) {
    Rockroom room(world);
    room.buildLevel(lighting);

    RoomParts parts;
    // Tags count from 1 and the arrays from 0, so goodnote1 is goodNoteMesh[0]. No list entry uses
    // the sky tag; it is here so that the sky's geometry is checked too.
    parts.meshes = {{"goodnote1", room.goodNoteMesh[0]}, {"goodnote2", room.goodNoteMesh[1]},
                    {"goodnote3", room.goodNoteMesh[2]}, {"badnote1", room.badNoteMesh[0]},
                    {"badnote2", room.badNoteMesh[1]},   {"badnote3", room.badNoteMesh[2]},
                    {"player", room.playerMesh},         {"droid", room.droidMesh},
                    {"plectrum", room.plectrumMesh},     {"cinema", room.cinemaMesh},
                    {"guitar", room.guitarMesh},         {"sky", room.skyMesh}};
    parts.shaders = {{"lighting", lighting}, {"droid", room.droidShader}, {"textureShader", room.textureShader}};
    expectMeshesLoaded(parts);

    const std::vector<SceneObject*> objects = room.getObjects();
    expectListed(objects, RockList, std::size(RockList), parts);
    // Stops this test before objects[20] to objects[24] are read, should expectListed have
    // returned early on a wrong size.
    ASSERT_EQ(objects.size(), 25u);

    ASSERT_EQ(room.notes.size(), 20u);
    // Compares pointers, so the notes have to be the very same objects in the same order, not
    // merely equal ones.
    for (size_t i = 0; i < room.notes.size(); ++i) EXPECT_EQ(objects[i], room.notes[i]) << "note " << i + 1;
    EXPECT_EQ(objects[20], room.player);
    EXPECT_EQ(objects[21], room.droid);
    EXPECT_EQ(objects[22], room.specialItem);
    EXPECT_EQ(room.specialItem, room.plectrum);
    EXPECT_EQ(objects[23], room.cinemaScreen);
    EXPECT_EQ(objects[24], room.guitar);

    EXPECT_TRUE(room.cinemaScreen->animated);
    // The screen and its sequence each hold a frame count, and the two have to agree.
    EXPECT_EQ(room.cinemaScreen->frameCount, 224);
    ASSERT_NE(room.cinemaSequence, nullptr);
    EXPECT_TRUE(room.cinemaSequence->sequence);
    EXPECT_EQ(room.cinemaSequence->frameCount, 224);

    // The sky sphere has no entry in the object list, so its mesh, program and texture are checked
    // here.
    ASSERT_NE(room.skySphere, nullptr);
    EXPECT_EQ(room.skySphere->mesh, room.skyMesh);
    EXPECT_EQ(room.skySphere->shader, room.textureShader);
    EXPECT_EQ(room.skySphere->texture->getPath(), "./res/BLENDER/Skybox/rockconcert.jpg");
}

// The 45 entries are 21 notes, two players, the goal item, five cello parts, 14 tiles, the screen
// and the remaining cello part.
TEST_F(LevelTest, ClassicroomListsItsFortyFiveObjectsInOrder) {
    Classicroom room(world);
    room.buildLevel(lighting);

    RoomParts parts;
    parts.meshes = {{"goodnote1", room.goodNoteMesh[0]},  {"goodnote2", room.goodNoteMesh[1]},
                    {"goodnote3", room.goodNoteMesh[2]},  {"badnote1", room.badNoteMesh[0]},
                    {"badnote2", room.badNoteMesh[1]},    {"badnote3", room.badNoteMesh[2]},
                    {"player", room.playerMesh},          {"droid", room.droidMesh},
                    {"cello", room.celloMesh[0]},         {"cellogriff", room.celloMesh[1]},
                    {"cellofront", room.celloMesh[2]},    {"cellomiddle", room.celloMesh[3]},
                    {"celloback", room.celloMesh[4]},     {"cellospace", room.celloMesh[5]},
                    {"specialItem", room.specialItemMesh}, {"surface1", room.surfaceMesh[0]},
                    {"surface2", room.surfaceMesh[1]},    {"surface3", room.surfaceMesh[2]},
                    {"cinema", room.cinemaMesh},          {"sky", room.skyMesh}};
    parts.shaders = {{"lighting", lighting},
                     {"droid", room.droidShader},
                     {"textureShader", room.textureShader},
                     {"tile", room.tileShader},
                     {"transparent", room.transparentShader}};
    expectMeshesLoaded(parts);
    // The tiles get a normal-mapping program of their own, not the droid's.
    EXPECT_NE(room.tileShader, room.droidShader);

    const std::vector<SceneObject*> objects = room.getObjects();
    expectListed(objects, ClassicList, std::size(ClassicList), parts);
    ASSERT_EQ(objects.size(), 45u);

    ASSERT_EQ(room.notes.size(), 21u);
    for (size_t i = 0; i < room.notes.size(); ++i) EXPECT_EQ(objects[i], room.notes[i]) << "note " << i + 1;
    EXPECT_EQ(objects[21], room.player);
    EXPECT_EQ(objects[22], room.droid);
    EXPECT_EQ(objects[23], room.specialItem);
    EXPECT_EQ(room.specialItem, room.goalItem);
    // The list does not follow the array index: entry 24 is celloPart[2] and entry 25 is
    // celloPart[1]. Part 0 is left out here because it closes the list at entry 44.
    const int partOrder[] = {2, 1, 3, 4, 5};  // front, griff, middle, back, space
    for (int i = 0; i < 5; ++i) EXPECT_EQ(objects[24 + i], room.celloPart[partOrder[i]]) << "cello entry " << i;
    // Tiles fill entries 29 to 42, which puts the screen at 43. A different TileCount would shift
    // both entries behind them.
    for (int i = 0; i < Classicroom::TileCount; ++i) EXPECT_EQ(objects[29 + i], room.tiles[i]) << "tile " << i + 1;
    EXPECT_EQ(objects[43], room.cinemaScreen);
    EXPECT_EQ(objects[44], room.celloPart[0]);

    EXPECT_TRUE(room.cinemaScreen->animated);
    EXPECT_EQ(room.cinemaScreen->frameCount, 50);
    ASSERT_NE(room.cinemaSequence, nullptr);
    EXPECT_TRUE(room.cinemaSequence->sequence);
    EXPECT_EQ(room.cinemaSequence->frameCount, 50);

    ASSERT_NE(room.skySphere, nullptr);
    EXPECT_EQ(room.skySphere->mesh, room.skyMesh);
    EXPECT_EQ(room.skySphere->shader, room.textureShader);
    EXPECT_EQ(room.skySphere->texture->getPath(), "./res/BLENDER/Skybox/concerthall.jpg");
}
