// The game's own frame draws the sky after the opaque objects and leaves out what the stage's top hides, in the
// rock room and in the classical room. The renderer counts the triangles of the deferred sky step (between the
// "opaque" and the "late sky" phases) against the whole sky's: the picture alone cannot tell, since the depth
// test keeps a sky drawn whole, or drawn twice, looking the same.
#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstring>
#include <vector>

#include "core/GameFixture.h"
#include "levels/Room.h"
#include "render/Mesh.h"
#include "scene/SkySphere.h"
#include "support/TestSupport.h"
#include "ui/GameInformation.h"

namespace {

testsupport::TrianglesDrawn* lateSkyCounter = nullptr;  ///< not owned: the running test's
std::vector<unsigned> lateSkyTriangles;                 ///< per frame since the last clear

void countLateSky(const char* phase) {
    if (std::strcmp(phase, "opaque") == 0) lateSkyCounter->begin();
    if (std::strcmp(phase, "late sky") == 0) lateSkyTriangles.push_back(lateSkyCounter->end());
}

unsigned wholeSky(const Room& room) {
    unsigned triangles = 0;
    for (const MeshEntry* entry : room.skySphere->mesh->getEntries())
        triangles += static_cast<unsigned>(entry->indices.size() / 3);
    return triangles;
}

class SkyCullingTest : public GameFixture {
protected:
    void TearDown() override {
        game.phaseDone = nullptr;
        // Its query goes while the game's context is still there.
        delete counter;
        counter = nullptr;
        lateSkyCounter = nullptr;
        GameFixture::TearDown();
    }

    testsupport::TrianglesDrawn* counter = nullptr;  ///< owned
};

TEST_F(SkyCullingTest, BothRoomsDrawTheSkyAfterTheStageWithoutWhatItsTopHides) {
    counter = new testsupport::TrianglesDrawn();
    lateSkyCounter = counter;
    game.phaseDone = countLateSky;
    const char* rooms[2] = {"rock room", "classical room"};
    for (int stage = 0; stage < 2; ++stage) {
        SCOPED_TRACE(rooms[stage]);
        if (stage == 1) {
            finishRoom();
            frames(59);  // with the switch's own, a second for the new room's notes and vehicles to land
        }
        ASSERT_EQ(game.information->stage, stage);
        const unsigned whole = wholeSky(*game.currentRoom);
        ASSERT_GT(whole, 0u);
        lateSkyTriangles.clear();
        // Standing, then driving: the follow camera low behind the vehicle, as most of a play sees the stage.
        frames(10);
        keys.press(GLFW_KEY_W);
        frames(30);
        keys.releaseAll();
        ASSERT_EQ(lateSkyTriangles.size(), 40u);
        // From behind the vehicle the top hides close to three tenths of the sky in either room; a fifth is the
        // least the culled draw must leave out. Nothing drawn in the step means the sky went before the objects.
        for (size_t frame = 0; frame < lateSkyTriangles.size(); ++frame) {
            EXPECT_GT(lateSkyTriangles[frame], 0u) << "frame " << frame << ": no sky after the opaque objects";
            EXPECT_LE(lateSkyTriangles[frame], whole - whole / 5)
                << "frame " << frame << ": too much of the " << whole << " triangles of the whole sky drawn";
        }
    }
}

}  // namespace
