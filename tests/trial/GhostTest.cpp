// The ghost in the whole game: the run it records at each step of the run clock, replayed where the vehicle was,
// drawn over the picture but never into the shadows, without a body; and the best run kept at the win.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/GameFixture.h"
#include "trial/Records.h"
#include "levels/Room.h"
#include "render/ShadowMap.h"
#include "trial/Ghost.h"
#include "trial/GhostPath.h"
#include "ui/GameInformation.h"

namespace {

class GhostTest : public GameFixture {
protected:
    /// A frame in which no time passes: the world takes no step, so two such frames differ only by what the test
    /// changed between them.
    void stillFrame() {
        Clock::set(clock);
        game.frame();
    }

    std::vector<unsigned char> picture() {
        std::vector<unsigned char> pixels(static_cast<size_t>(state.screenWidth) * state.screenHeight * 3);
        glReadBuffer(GL_BACK);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, state.screenWidth, state.screenHeight, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
        return pixels;
    }

    std::vector<float> shadowDepth() {
        std::vector<float> depth(static_cast<size_t>(ShadowMap::Size) * ShadowMap::Size);
        glBindTexture(GL_TEXTURE_2D, game.shadowMap.depthTexture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
        return depth;
    }

    /// A one-sample path: the ghost stands still at `offset` from the active vehicle, in `room`.
    GhostPath standingBeside(const glm::vec3& offset, int room) {
        const btVector3 at = game.activePlayer()->body->getWorldTransform().getOrigin();
        GhostPath::Sample sample;
        sample.x = at.x() + offset.x;
        sample.y = at.y() + offset.y;
        sample.z = at.z() + offset.z;
        sample.turnAngle = 0.6f;
        sample.room = static_cast<std::uint8_t>(room);
        GhostPath path;
        path.record(1, sample);
        return path;
    }
};

void expectSameModel(const glm::mat4& ghost, const glm::mat4& vehicle) {
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) EXPECT_NEAR(ghost[column][row], vehicle[column][row], 1e-4f) << column << row;
}

TEST_F(GhostTest, AReplayedRunPutsTheGhostWhereTheVehicleWasAtEachStep) {
    struct Seen {
        long long steps;
        glm::mat4 model;
        const Player* vehicle;
    };
    std::vector<Seen> seen;
    // Where the vehicle stood in the world after the frame's last step, with the heading it is drawn with. (The
    // picture shows it a little further on: the world hands out placements between its steps.)
    const auto drive = [&](int count) {
        for (int i = 0; i < count; ++i) {
            frames(1);
            const Player* player = game.activePlayer();
            Transform placed = player->transform;
            const btVector3& origin = player->body->getWorldTransform().getOrigin();
            placed.position = glm::vec3(origin.x(), origin.y(), origin.z());
            seen.push_back({game.trial.run.clock.steps, placed.getModel(), player});
        }
    };
    keys.press(GLFW_KEY_W);
    keys.press(GLFW_KEY_A);
    drive(40);
    keys.release(GLFW_KEY_A);
    drive(10);
    // An R switch is part of the run: the droid drops in at the start and the ghost wears it from then on. The
    // frame of the switch itself is left out: its step was the character's, and the droid came only after it.
    keys.press(GLFW_KEY_R);
    drive(1);
    keys.release(GLFW_KEY_R);
    frames(1);
    drive(30);
    keys.releaseAll();
    ASSERT_TRUE(game.trial.run.clock.running());
    ASSERT_EQ(seen.front().vehicle, game.currentRoom->player);
    ASSERT_EQ(seen.back().vehicle, game.currentRoom->droid);

    const std::string folder = testsupport::scratchDir();
    ASSERT_TRUE(game.trial.run.path.save(folder));
    GhostPath replayed;
    ASSERT_TRUE(replayed.load(folder));
    ASSERT_EQ(replayed.runSteps(), game.trial.run.clock.steps);

    Ghost ghost;
    for (const Seen& s : seen) {
        SCOPED_TRACE("clock step " + std::to_string(s.steps));
        ASSERT_TRUE(ghost.place(replayed, s.steps, 0, game.currentRoom->player, game.currentRoom->droid));
        EXPECT_EQ(ghost.vehicle, s.vehicle);
        expectSameModel(ghost.transform.getModel(), s.model);
        // The classical room's player sees no ghost of a rock-room moment.
        EXPECT_FALSE(ghost.place(replayed, s.steps, 1, game.currentRoom->player, game.currentRoom->droid));
    }
}

TEST_F(GhostTest, DrawnOverThePictureInItsRoomButNeverIntoTheShadowsAndWithoutABody) {
    state.showHelp = false;
    const int bodies = game.world->getNumCollisionObjects();
    stillFrame();
    const std::vector<unsigned char> without = picture();
    const std::vector<float> shadowsWithout = shadowDepth();

    game.trial.bestRun = standingBeside(glm::vec3(0.8f, 0.0f, 0.3f), 0);
    stillFrame();
    EXPECT_NE(picture(), without) << "the ghost beside the vehicle does not show";
    EXPECT_EQ(shadowDepth(), shadowsWithout) << "the ghost reached the shadow target";
    EXPECT_EQ(game.world->getNumCollisionObjects(), bodies);

    // Hidden with G, and in the other room.
    state.showGhost = false;
    stillFrame();
    EXPECT_EQ(picture(), without);
    state.showGhost = true;
    game.trial.bestRun = standingBeside(glm::vec3(0.8f, 0.0f, 0.3f), 1);
    stillFrame();
    EXPECT_EQ(picture(), without);
}

TEST_F(GhostTest, TheWinKeepsTheRunAsTheGhostOnlyWhenItIsTheBest) {
    const std::string folder = testsupport::scratchDir();
    game.trial.dataFolder = folder;
    keys.press(GLFW_KEY_W);
    frames(30);
    keys.releaseAll();
    ASSERT_TRUE(game.trial.run.clock.running());
    // Through the seam the goal's contact uses: the classical room's goal is reached.
    game.room = 1;
    finishRoom();
    ASSERT_TRUE(state.gameWon);
    const long long steps = game.trial.run.clock.steps;

    game.trial.finishWrites();
    GhostPath kept;
    ASSERT_TRUE(kept.load(folder));
    EXPECT_EQ(kept.runSteps(), steps);
    EXPECT_EQ(game.trial.bestRun.runSteps(), steps) << "the next run does not race this one";
    EXPECT_EQ(game.trial.bestRunSteps, steps);

    // A faster time known, or the same: the file stays as it is. A slower one: this run replaces it.
    struct Case {
        long long bestKnown;
        bool written;
    };
    for (const Case& c : {Case{steps - 1, false}, Case{steps, false}, Case{steps + 1, true}, Case{-1, true}}) {
        SCOPED_TRACE("best known " + std::to_string(c.bestKnown));
        std::filesystem::remove(folder + "/ghost.bin");
        game.trial.bestRunSteps = c.bestKnown;
        game.trial.keepGhost();
        game.trial.finishWrites();
        EXPECT_EQ(std::filesystem::exists(folder + "/ghost.bin"), c.written);
    }
}

// The ghost on file replays only the run the records name as the best: another time's ghost would race a
// record it did not set.
TEST_F(GhostTest, TheGhostOnFileShowsOnlyWhenTheRecordsNameItsRun) {
    GhostPath path = standingBeside(glm::vec3(0.0f), 0);
    const btVector3 at = game.activePlayer()->body->getWorldTransform().getOrigin();
    GhostPath::Sample last = path.samples.back();
    last.x = at.x() + 1.0f;
    path.record(600, last);
    struct Case {
        const char* name;
        double recordSeconds;  ///< 0: no whole-game record
        bool replayed;
    };
    for (const Case& c : {Case{"its run's time", 10.0, true}, Case{"another time", 9.5, false},
                          Case{"a hundredth more", 10.01, false}, Case{"no records", 0.0, false}}) {
        SCOPED_TRACE(c.name);
        const std::string folder = testsupport::scratchDir();
        ASSERT_TRUE(path.save(folder));
        if (c.recordSeconds > 0.0) {
            Records records(folder);
            records.offer(Records::WholeGame, c.recordSeconds, "droid", "2026-12-14");
            records.keep();
        }
        // As at a start from that folder: the records read at start-up, then the ghost as play begins.
        game.trial.dataFolder = folder;
        delete game.trial.records;
        game.trial.records = new Records(folder);
        testing::internal::CaptureStderr();
        game.trial.playBegins();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(game.trial.bestRun.runSteps(), c.replayed ? 600 : -1);
        EXPECT_EQ(game.trial.bestRunSteps, c.recordSeconds > 0.0 ? std::llround(c.recordSeconds * 60) : -1);
    }
}

}  // namespace
