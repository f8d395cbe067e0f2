// Play again against a fresh start: the same keys over the same frames give the same world, frame for frame, and
// the same picture, whether the run began at the start menu or on the game-won screen; and nothing is loaded
// again for it.
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameFixture.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"
#include <stb_image_write.h>

#include "audio/Audio.h"
#include "render/Mesh.h"
#include "scene/ComplexCollisionObject.h"
#include "scene/Note.h"

namespace {

/// What one frame left: every body of the world in the world's order (its kind, placement and speeds), the
/// vehicle's own picture record, and the stage progress.
struct FrameRecord {
    std::vector<float> numbers;
    long long worldSteps = 0;
    int collectedNotes = 0;
    bool operator==(const FrameRecord& other) const {
        return numbers == other.numbers && worldSteps == other.worldSteps && collectedNotes == other.collectedNotes;
    }
};

/// The back buffer of the frame drawn last, read before its swap.
std::vector<unsigned char> lastPicture;
bool pictureWanted = false;

void keepPicture(const char* phase) {
    if (!pictureWanted || std::strcmp(phase, "help") != 0) return;
    lastPicture.assign(static_cast<size_t>(state.screenWidth) * state.screenHeight * 3, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, state.screenWidth, state.screenHeight, GL_RGB, GL_UNSIGNED_BYTE, lastPicture.data());
}

class PlayAgainTest : public GameFixture {
protected:
    /// The fixture's start, without its frames: this test records every frame from the menu's on.
    void SetUp() override {
        if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
        folder = testsupport::scratchDir();
        game.trial.dataFolder = folder;
        ASSERT_TRUE(startToMenu(game, keys, 400, 300));
        ASSERT_TRUE(passMenu(game, keys));
        // Neither the help panel (open at a first start) nor the best run's ghost (there once a run is won)
        // belongs to the course: both stay off in both runs.
        state.showHelp = false;
        state.showGhost = false;
        game.phaseDone = keepPicture;
        clock = 0.0;
    }
    void TearDown() override {
        game.phaseDone = nullptr;
        GameFixture::TearDown();
        std::filesystem::remove_all(folder);
    }

    FrameRecord record() {
        FrameRecord r;
        const btCollisionObjectArray& bodies = game.world->getCollisionObjectArray();
        for (int i = 0; i < bodies.size(); ++i) {
            const btRigidBody* body = btRigidBody::upcast(bodies[i]);
            const btTransform& at = body->getWorldTransform();
            r.numbers.push_back(static_cast<float>(static_cast<const ObjectInfo*>(body->getUserPointer())->kind));
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 3; ++column) r.numbers.push_back(at.getBasis()[row][column]);
            for (int axis = 0; axis < 3; ++axis) {
                r.numbers.push_back(at.getOrigin()[axis]);
                r.numbers.push_back(body->getLinearVelocity()[axis]);
                r.numbers.push_back(body->getAngularVelocity()[axis]);
            }
            r.numbers.push_back(static_cast<float>(body->getActivationState()));
        }
        const Player* player = game.activePlayer();
        for (int axis = 0; axis < 3; ++axis) r.numbers.push_back(player->transform.position[axis]);
        r.numbers.push_back(player->transform.turnAngle);
        r.numbers.push_back(player->frontWheel->rollAngle);
        r.numbers.push_back(player->backWheel->turnAngle);
        r.worldSteps = state.worldSteps;
        r.collectedNotes = state.collectedNotes;
        return r;
    }

    /// The course's keys and a note laid at the vehicle, one record a frame, the world steps counted from the
    /// run's start; the pictures of its first frame and of its last are kept.
    std::vector<FrameRecord> playTheCourse() {
        std::vector<FrameRecord> course;
        const long long stepsBefore = state.worldSteps;
        auto run = [&](int count) {
            for (int i = 0; i < count; ++i) {
                frames(1);
                course.push_back(record());
                course.back().worldSteps -= stepsBefore;
            }
        };
        // The first frame: after the menu, the first run's drawing finds what start-up's warm-up left behind.
        pictureWanted = true;
        run(1);
        pictureWanted = false;
        openingPicture = lastPicture;
        run(119);  // both vehicles and every note land
        keys.press(GLFW_KEY_W);
        run(40);
        keys.press(GLFW_KEY_A);
        run(25);
        keys.release(GLFW_KEY_A);
        keys.press(GLFW_KEY_SPACE);
        run(2);
        keys.release(GLFW_KEY_SPACE);
        run(40);
        keys.release(GLFW_KEY_W);
        // A good note collected: it leaves the world and sparkles where it lay.
        placeAtPlayer(notesOfKind(GoodNote).front());
        run(1);
        pictureWanted = true;
        // The last picture falls between two of the screens' images (9 a second): the course's frame 240,
        // four seconds in, would fall on the change, where the clock's last bits at the new run's later time of
        // day decide which image shows.
        run(11);
        pictureWanted = false;
        return course;
    }

    /// Both rooms finished through the goal's seam, then Enter on the game-won screen for the one frame that
    /// starts the new run, as the menu's Enter started the first (that frame steps nothing).
    void winAndPlayAgain() {
        frames(30);
        finishRoom();
        frames(90);
        finishRoom();
        ASSERT_TRUE(state.gameWon);
        frames(20);
        keys.press(GLFW_KEY_ENTER);
        frames(1);
        keys.release(GLFW_KEY_ENTER);
        ASSERT_FALSE(state.gameWon);
    }

    static void expectSameCourse(const std::vector<FrameRecord>& first, const std::vector<FrameRecord>& again) {
        ASSERT_EQ(first.size(), again.size());
        for (size_t frame = 0; frame < first.size(); ++frame)
            ASSERT_TRUE(first[frame] == again[frame]) << "the runs part in frame " << frame + 1 << " of the course";
    }

    /// Fails, with both pictures written out for a look, when `again` differs from `first`.
    static void expectSamePicture(const std::vector<unsigned char>& first, const std::vector<unsigned char>& again,
                                  const std::string& which) {
        ASSERT_FALSE(first.empty());
        if (again == first) return;
        // Both pictures, bottom row first, for a look at what differs.
        const std::string kept = std::filesystem::temp_directory_path().string() + "/tonalwayfarer-play-again-" + which;
        const std::string firstFile = kept + "-first.png", againFile = kept + "-again.png";
        const int w = state.screenWidth, h = state.screenHeight;
        stbi_write_png(firstFile.c_str(), w, h, 3, first.data(), w * 3);
        stbi_write_png(againFile.c_str(), w, h, 3, again.data(), w * 3);
        ADD_FAILURE() << "the same course drew another " << which << " picture: " << firstFile << " and " << againFile;
    }

    std::vector<unsigned char> openingPicture;
    std::string folder;
};

TEST_F(PlayAgainTest, TheRunAfterPlayAgainIsTheFreshStartsFrameForFrame) {
    const std::vector<FrameRecord> first = playTheCourse();
    const std::vector<unsigned char> firstOpening = openingPicture, firstPicture = lastPicture;
    EXPECT_EQ(first.back().collectedNotes, 1);
    EXPECT_GT(first.back().worldSteps, 200);

    winAndPlayAgain();
    const std::vector<FrameRecord> again = playTheCourse();
    expectSameCourse(first, again);
    expectSamePicture(firstOpening, openingPicture, "opening");
    expectSamePicture(firstPicture, lastPicture, "last");

    // A third run, after a second win, is the same again.
    winAndPlayAgain();
    expectSameCourse(first, playTheCourse());
}

TEST_F(PlayAgainTest, PlayAgainLoadsNothingAndKeepsEachRoomsContent) {
    frames(60);
    Rockroom* rock = game.rockRoom;
    Classicroom* classic = game.classicRoom;
    const Mesh* guitarMesh = rock->guitarMesh;
    const Texture* cinemaFrames = rock->cinemaSequence;
    const audio::Sound* music = rock->music;
    const Player* character = rock->player;
    const Mesh* wheels = rock->player->wheelMesh;
    btCollisionShape* guitarShape = rock->guitar->shape;
    // A mark on the triangle tree's shape that a shape built again would not carry, even at the same address.
    constexpr int Kept = 4711;
    guitarShape->setUserIndex(Kept);
    const size_t rockObjects = rock->objects.size();
    const int bodiesAtStart = game.world->getNumCollisionObjects();

    finishRoom();
    // The switch keeps the rock room, built, with none of its bodies left in the world.
    ASSERT_EQ(game.rockRoom, rock);
    EXPECT_EQ(rock->guitar->shape->getUserIndex(), Kept);
    for (int i = 0; i < game.world->getNumCollisionObjects(); ++i)
        EXPECT_NE(game.world->getCollisionObjectArray()[i], rock->guitar->body);
    classic->celloPart[0]->shape->setUserIndex(Kept);
    frames(60);
    finishRoom();
    ASSERT_TRUE(state.gameWon);

    keys.press(GLFW_KEY_ENTER);
    frames(1);
    keys.release(GLFW_KEY_ENTER);
    EXPECT_EQ(game.rockRoom, rock);
    EXPECT_EQ(game.classicRoom, classic);
    // What was loaded stays: the models, the cinema's frames, the music, the vehicles with their wheels.
    EXPECT_EQ(rock->guitarMesh, guitarMesh);
    EXPECT_EQ(rock->cinemaSequence, cinemaFrames);
    EXPECT_EQ(rock->music, music);
    EXPECT_EQ(rock->player, character);
    EXPECT_EQ(rock->player->wheelMesh, wheels);
    EXPECT_EQ(rock->guitar->shape->getUserIndex(), Kept) << "the guitar's triangle tree was built again";
    EXPECT_EQ(rock->objects.size(), rockObjects);
    EXPECT_EQ(game.world->getNumCollisionObjects(), bodiesAtStart);

    // The next switch enters the kept classical room, with its shapes, in the new world.
    frames(30);
    finishRoom();
    EXPECT_EQ(game.currentRoom, classic);
    EXPECT_EQ(classic->celloPart[0]->shape->getUserIndex(), Kept) << "the cello's triangle tree was built again";
    EXPECT_EQ(classic->celloPart[0]->world, game.world);
}

}  // namespace
