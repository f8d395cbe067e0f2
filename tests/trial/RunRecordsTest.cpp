// A run's times through the real frame function: kept at the room switch and the win, shown in play and on the
// game-won screen, and a new run from the won screen. The rooms are finished through the game's own seam, the
// pending switch the goal item sets, so a whole run takes seconds instead of a play of minutes.
#include <malloc.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/GameFixture.h"
#include "trial/Records.h"
#include "trial/RunClock.h"
#include "levels/Rockroom.h"
#include "platform/ProcessMemory.h"
#include "scene/SceneObject.h"
#include "support/WriteGate.h"
#include "ui/GameInformation.h"

namespace {

/// A game whose records live in a scratch folder of its own, which `prepareFolder` may fill before start-up.
class RunRecordsTest : public GameFixture {
protected:
    void SetUp() override {
        folder = testsupport::scratchDir();
        prepareFolder();
        game.trial.dataFolder = folder;
        GameFixture::SetUp();
    }
    virtual void prepareFolder() {}

    /// Drives forward for `count` frames: the clock starts with the first step the key takes effect in.
    void drive(int count) {
        keys.press(GLFW_KEY_W);
        frames(count);
        keys.release(GLFW_KEY_W);
    }
    /// Enter pressed for one frame and let go in the next.
    void pressEnter() {
        keys.press(GLFW_KEY_ENTER);
        frames(1);
        keys.release(GLFW_KEY_ENTER);
        frames(1);
    }
    /// The records on the disk once the writes the game posted are through.
    Records onDisk() {
        game.trial.finishWrites();
        return Records(folder);
    }

    /// Pixels of the text's green in a box of the picture last drawn (fractions of the width and height, from
    /// the bottom left).
    int greenPixelsIn(float left, float right, float bottom, float top) {
        int found = 0;
        for (float fy = bottom; fy < top; fy += 0.01f)
            for (float fx = left; fx < right; fx += 0.005f) {
                const Pixel p = pixelAt(fx, fy);
                found += p[1] > 150 && p[0] < 100 && p[2] < 100;
            }
        return found;
    }

    /// The lines the next frame writes.
    std::vector<std::string> linesOfNextFrame() {
        std::vector<OnScreenText::DrawnLine> drawn;
        game.text.drawnLines = &drawn;
        frames(1);
        game.text.drawnLines = nullptr;
        std::vector<std::string> lines;
        for (const OnScreenText::DrawnLine& line : drawn) lines.push_back(line.text);
        return lines;
    }
    static bool has(const std::vector<std::string>& lines, const std::string& wanted) {
        return std::find(lines.begin(), lines.end(), wanted) != lines.end();
    }
    static bool hasStart(const std::vector<std::string>& lines, const std::string& start) {
        for (const std::string& line : lines)
            if (line.rfind(start, 0) == 0) return true;
        return false;
    }

    std::string folder;
};

}  // namespace

TEST_F(RunRecordsTest, TheSwitchKeepsTheRockSplitAndTheWinTheGameAndTheClassicalRoom) {
    drive(90);
    ASSERT_TRUE(game.trial.run.clock.running());
    finishRoom();
    ASSERT_EQ(game.information->stage, 1);
    const double split = game.trial.run.clock.seconds();
    {
        const Records kept = onDisk();
        ASSERT_TRUE(kept.best[Records::RockRoom].held);
        EXPECT_DOUBLE_EQ(kept.best[Records::RockRoom].seconds, split);
        EXPECT_EQ(kept.best[Records::RockRoom].vehicle, "character");
        EXPECT_EQ(kept.best[Records::RockRoom].date, Records::today());
        EXPECT_FALSE(kept.best[Records::WholeGame].held) << "the game is not won yet";
    }

    drive(150);
    finishRoom();
    ASSERT_TRUE(state.gameWon);
    const double whole = game.trial.run.clock.seconds();
    EXPECT_GT(whole, split);
    const Records kept = onDisk();
    ASSERT_TRUE(kept.best[Records::WholeGame].held);
    EXPECT_DOUBLE_EQ(kept.best[Records::WholeGame].seconds, whole);
    ASSERT_TRUE(kept.best[Records::ClassicalRoom].held);
    EXPECT_DOUBLE_EQ(kept.best[Records::ClassicalRoom].seconds, whole - split);
    EXPECT_DOUBLE_EQ(kept.best[Records::RockRoom].seconds, split);

    // Only the frame of the win writes: the frames of the won screen after it leave the disk alone.
    std::filesystem::remove(folder + "/records.json");
    frames(30);
    game.trial.finishWrites();
    EXPECT_FALSE(std::filesystem::exists(folder + "/records.json"));
}

// A write held as long as the test likes (a slow disk, another game holding the lock) holds no frame: the frames
// of the switch and the win return and play goes on while their writes wait; once let go, the files hold the run.
TEST_F(RunRecordsTest, AWriteThatWaitsHoldsNoFrame) {
    WriteGate gate;
    drive(90);
    finishRoom();
    ASSERT_EQ(game.information->stage, 1);
    const double split = game.trial.run.clock.seconds();
    gate.waitForHeld(1);
    drive(30);
    EXPECT_EQ(gate.writesInTestThread, 0) << "the switch's frame wrote the records itself";
    EXPECT_FALSE(std::filesystem::exists(folder + "/records.json")) << "written while the write was held";

    drive(120);
    finishRoom();
    ASSERT_TRUE(state.gameWon);
    const long long steps = game.trial.run.clock.steps;
    frames(30);
    EXPECT_EQ(gate.writesInTestThread, 0) << "the win's frame wrote a file itself";
    EXPECT_FALSE(std::filesystem::exists(folder + "/ghost.bin"));

    gate.open();
    const Records kept = onDisk();
    EXPECT_DOUBLE_EQ(kept.best[Records::RockRoom].seconds, split);
    ASSERT_TRUE(kept.best[Records::WholeGame].held);
    EXPECT_DOUBLE_EQ(kept.best[Records::WholeGame].seconds, game.trial.run.clock.seconds());
    EXPECT_DOUBLE_EQ(kept.best[Records::ClassicalRoom].seconds, game.trial.run.clock.seconds() - split);
    GhostPath ghost;
    ASSERT_TRUE(ghost.load(folder));
    EXPECT_EQ(ghost.runSteps(), steps);
    // Three writes, each held: the switch's records, then the win's ghost and records.
    EXPECT_EQ(gate.heldWrites, 3);
}

TEST_F(RunRecordsTest, TheVehicleDrivenAtTheMomentIsKept) {
    keys.press(GLFW_KEY_R);
    frames(1);
    keys.release(GLFW_KEY_R);
    frames(60);
    drive(60);
    finishRoom();
    EXPECT_EQ(onDisk().best[Records::RockRoom].vehicle, "droid");
}

TEST_F(RunRecordsTest, TheClockShowsInPlayAndTheSplitForFourSecondsAfterTheSwitch) {
    std::vector<std::string> lines = linesOfNextFrame();
    EXPECT_TRUE(has(lines, "0:00.00")) << "before the first move the clock stands at zero";
    drive(90);
    lines = linesOfNextFrame();
    EXPECT_TRUE(has(lines, RunClock::format(game.trial.run.clock.seconds())));
    EXPECT_FALSE(hasStart(lines, "Rock room"));

    finishRoom();
    const std::string split = RunClock::format(game.trial.run.clock.seconds());
    lines = linesOfNextFrame();
    EXPECT_TRUE(has(lines, "Rock room " + split + "   new best")) << "no best before this one";
    // The split is world time: the bad-note pause and a player's pause hold it with the world.
    drive(3 * 60);
    EXPECT_TRUE(hasStart(linesOfNextFrame(), "Rock room " + split));
    drive(60);
    EXPECT_FALSE(hasStart(linesOfNextFrame(), "Rock room"));
}

TEST_F(RunRecordsTest, TheWonScreenSaysANewRecordAndPlayAgainStartsAFreshRunKeepingTheToggles) {
    const size_t objectsAtStart = state.activeObjects.size();
    const int bodiesAtStart = game.world->getNumCollisionObjects();
    // Toggles the player chose: the help panel hidden, the frame-rate line and the wireframe view on, normal
    // mapping, transparency and the ghost off.
    for (int key : {GLFW_KEY_F1, GLFW_KEY_F2, GLFW_KEY_F3, GLFW_KEY_F6, GLFW_KEY_F9, GLFW_KEY_G}) {
        keys.press(key);
        frames(1);
        keys.release(key);
        frames(1);
    }
    ASSERT_FALSE(state.showHelp);
    ASSERT_TRUE(state.showFps);
    ASSERT_TRUE(state.wireframe);
    ASSERT_FALSE(state.normalMapping);
    ASSERT_FALSE(state.transparency);
    ASSERT_FALSE(state.showGhost);

    drive(60);
    finishRoom();
    drive(60);
    finishRoom();
    ASSERT_TRUE(state.gameWon);
    const double first = game.trial.run.clock.seconds();
    std::vector<std::string> lines = linesOfNextFrame();
    EXPECT_TRUE(has(lines, "Your time " + RunClock::format(first)));
    EXPECT_TRUE(has(lines, "New record!")) << "the first win is a record";
    // The times show over the dark panel, which is drawn first and leaves its depth where they go: the text's
    // green shows in the band under the panel's words.
    EXPECT_GT(greenPixelsIn(0.3f, 0.7f, 0.15f, 0.32f), 20);

    pressEnter();
    EXPECT_FALSE(state.gameWon);
    ASSERT_NE(game.rockRoom, nullptr);
    EXPECT_EQ(game.currentRoom, game.rockRoom);
    EXPECT_EQ(game.information->stage, 0);
    EXPECT_FALSE(state.rockItemCollected);
    EXPECT_FALSE(state.classicItemCollected);
    EXPECT_EQ(state.collectedNotes, 0);
    EXPECT_FALSE(game.trial.run.clock.started);
    EXPECT_EQ(game.trial.run.clock.steps, 0);
    EXPECT_EQ(state.activeObjects.size(), objectsAtStart);
    EXPECT_EQ(game.world->getNumCollisionObjects(), bodiesAtStart) << "the old rooms' bodies left the world";
    EXPECT_FALSE(state.showHelp);
    EXPECT_TRUE(state.showFps);
    EXPECT_TRUE(state.wireframe);
    EXPECT_FALSE(state.transparency);
    EXPECT_FALSE(state.normalMapping);
    EXPECT_FALSE(state.showGhost);
    // The fresh room's objects follow the toggles as the last room's did.
    for (SceneObject* object : state.activeObjects) {
        EXPECT_FALSE(object->normalMappingOn);
        EXPECT_FLOAT_EQ(object->alpha, 1.0f);
    }
    EXPECT_TRUE(has(linesOfNextFrame(), "0:00.00"));

    // A slower second run: the won screen names the standing best instead of a record.
    frames(60);
    drive(60);
    finishRoom();
    drive(120);
    finishRoom();
    ASSERT_TRUE(state.gameWon);
    ASSERT_GT(game.trial.run.clock.seconds(), first);
    lines = linesOfNextFrame();
    EXPECT_TRUE(has(lines, "Best " + RunClock::format(first)));
    EXPECT_FALSE(hasStart(lines, "New record"));
    EXPECT_DOUBLE_EQ(onDisk().best[Records::WholeGame].seconds, first);
}

TEST_F(RunRecordsTest, EnterHeldOverTheWinStartsNothingUntilPressedAgain) {
    drive(60);
    finishRoom();
    keys.press(GLFW_KEY_ENTER);
    drive(60);
    finishRoom();
    frames(10);
    EXPECT_TRUE(state.gameWon) << "an Enter held since before the win is no press";
    keys.release(GLFW_KEY_ENTER);
    frames(1);
    pressEnter();
    EXPECT_FALSE(state.gameWon);
}

// A new run starts from a world as fresh as the first one's: the same keys over the same frames give the same
// course and the same time.
TEST_F(RunRecordsTest, ARunPlayedAgainWithTheSameKeysTakesTheSameTime) {
    struct Outcome {
        long long steps;
        btVector3 where;
    };
    auto playAgainTheSameWay = [&] {
        pressEnter();
        frames(120);
        keys.press(GLFW_KEY_W);
        frames(40);
        keys.press(GLFW_KEY_A);
        frames(25);
        keys.release(GLFW_KEY_A);
        keys.press(GLFW_KEY_SPACE);
        frames(2);
        keys.release(GLFW_KEY_SPACE);
        frames(40);
        keys.release(GLFW_KEY_W);
        const btVector3 where = game.activePlayer()->body->getWorldTransform().getOrigin();
        finishRoom();
        drive(30);
        finishRoom();
        return Outcome{game.trial.run.clock.steps, where};
    };
    drive(10);
    finishRoom();
    finishRoom();
    ASSERT_TRUE(state.gameWon);
    const Outcome first = playAgainTheSameWay();
    const Outcome second = playAgainTheSameWay();
    ASSERT_TRUE(state.gameWon);
    EXPECT_EQ(first.steps, second.steps);
    EXPECT_EQ(first.where, second.where) << "the vehicle drove another course";
    EXPECT_GT(first.where.distance(btVector3(-2, 0, 0)), 0.5f) << "the keys moved the vehicle";
}

// Resident memory once the allocator has handed back what it keeps free: after a whole test suite in the same
// process its free lists alone can swing by several MiB from one reading to the next.
static long residentLive() {
    malloc_trim(0);
    return ProcessMemory::residentKiB();
}

// Many runs in one process: win, play again, win. The first cycle may still grow the allocator's pools and the
// driver's caches; from the second on, resident memory stays flat.
TEST_F(RunRecordsTest, MemoryStaysFlatOverRepeatedRuns) {
    constexpr int Cycles = 8;
    // A leaked room holds its meshes, textures and sky, several MiB; the allocator's noise stays well under.
    constexpr long AllowedGrowthKiB = 4 * 1024;
    long afterSecond = 0;
    for (int cycle = 1; cycle <= Cycles; ++cycle) {
        drive(20);
        finishRoom();
        drive(20);
        finishRoom();
        ASSERT_TRUE(state.gameWon);
        pressEnter();
        ASSERT_FALSE(state.gameWon);
        if (cycle == 2) afterSecond = residentLive();
    }
    const long afterLast = residentLive();
    ASSERT_GT(afterSecond, 0);
    EXPECT_LT(afterLast - afterSecond, AllowedGrowthKiB)
        << "resident " << afterSecond << " KiB after the second run, " << afterLast << " KiB after run " << Cycles;
}

namespace {

/// What lies in the records' place before the game starts.
struct DamagedRecords {
    const char* name;
    const char* text;  ///< the file's content; null: a folder in its place
};

const DamagedRecords DamagedCases[] = {
    {"empty", ""},
    {"garbage", "\x7f" "ELF\x02\x01 not a records file at all"},
    {"cut short", "{\"version\": 1, \"game\": {\"seconds\": 182.5, \"vehi"},
    {"wrong version", "{\"version\": 7}"},
    {"negative time", "{\"version\": 1, \"game\": {\"seconds\": -3, \"vehicle\": \"droid\", \"date\": \"2026-01-02\"}}"},
    {"folder", nullptr},
};

class DamagedRecordsTest : public RunRecordsTest, public ::testing::WithParamInterface<DamagedRecords> {
protected:
    void prepareFolder() override {
        const DamagedRecords& damaged = GetParam();
        if (damaged.text)
            testsupport::writeFile(folder + "/records.json", damaged.text);
        else
            std::filesystem::create_directories(folder + "/records.json/inside");
        ::testing::internal::CaptureStderr();
    }
};

}  // namespace

// Whatever lies in the records' place: one line at start-up, the damaged thing set aside, the game plays, and the
// next win writes good records.
TEST_P(DamagedRecordsTest, OneLineThenTheGamePlaysAndTheWinWritesGoodRecords) {
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_NE(said.find("records.json"), std::string::npos) << said;
    EXPECT_TRUE(std::filesystem::exists(folder + "/records.json.bad"));

    drive(60);
    finishRoom();
    drive(60);
    finishRoom();
    ASSERT_TRUE(state.gameWon);
    const Records kept = onDisk();
    ASSERT_TRUE(kept.best[Records::WholeGame].held);
    EXPECT_DOUBLE_EQ(kept.best[Records::WholeGame].seconds, game.trial.run.clock.seconds());
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + "/records.json"));
}

INSTANTIATE_TEST_SUITE_P(Damaged, DamagedRecordsTest, ::testing::ValuesIn(DamagedCases),
                         [](const ::testing::TestParamInfo<DamagedRecords>& info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });
