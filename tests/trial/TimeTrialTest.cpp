// The time trial's owner without a game around it: a new run is a fresh Run whatever the last one left, and what
// the writes away from the frame learn (another game's better time, a folder that cannot be written) comes back to
// the records the next run compares with.
#include "trial/TimeTrial.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/TestSupport.h"

namespace {

GhostPath::Sample placeAt(float x) {
    GhostPath::Sample sample;
    sample.x = x;
    return sample;
}

/// `steps` world steps, the player acting in each, the vehicle moving along x.
void drive(TimeTrial& trial, int steps) {
    for (int i = 0; i < steps; ++i) trial.stepTaken(true, placeAt(0.01f * static_cast<float>(trial.run.clock.steps)));
}

int count(const std::string& text, const std::string& what) {
    int found = 0;
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++found;
    return found;
}

}  // namespace

TEST(TimeTrialTest, ANewRunIsAFreshRunAndTheRecordsAndTheGhostStay) {
    TimeTrial trial;
    trial.dataFolder = testsupport::scratchDir();
    trial.readRecords();
    trial.playBegins();
    drive(trial, 120);
    trial.roomFinished(0, "droid");
    trial.badNotePause();
    drive(trial, 200);
    trial.roomFinished(1, "droid");
    trial.finishWrites();
    ASSERT_TRUE(trial.run.won);
    ASSERT_TRUE(trial.run.newRecord);
    ASSERT_EQ(trial.bestRunSteps, 380);
    trial.run.path.tooLong = true;  // the one field of the run still at its fresh value: a kept one would show

    trial.newRun();
    const ::Run fresh;
    EXPECT_FALSE(trial.run.clock.started);
    EXPECT_FALSE(trial.run.clock.stopped);
    EXPECT_EQ(trial.run.clock.steps, 0);
    EXPECT_EQ(trial.run.path.runSteps(), -1);
    EXPECT_FALSE(trial.run.path.tooLong);
    EXPECT_GE(trial.run.path.samples.capacity(), GhostPath::ReservedSamples) << "the new run's path allocates as it records";
    EXPECT_EQ(trial.run.rockSplitSeconds, fresh.rockSplitSeconds);
    EXPECT_EQ(trial.run.switchStep, fresh.switchStep);
    EXPECT_FALSE(trial.run.won);
    EXPECT_FALSE(trial.run.newRecord);
    for (int kind = 0; kind < Records::KindCount; ++kind) EXPECT_FALSE(trial.run.bestBefore[kind].held) << kind;
    // What lasts across runs.
    EXPECT_EQ(trial.bestRunSteps, 380);
    EXPECT_EQ(trial.bestRun.runSteps(), 380);
    EXPECT_TRUE(trial.records->best[Records::WholeGame].held);

    // The new run's path starts at its own first step, wherever the last one ended.
    drive(trial, 3);
    EXPECT_EQ(trial.run.path.runSteps(), 3);
    EXPECT_EQ(trial.run.path.samples[1].x, 0.0f);
}

// Another game won faster while this one played: the write at the switch merges that time into the file, and the
// win compares with it, as the records on the disk do.
TEST(TimeTrialTest, ABetterTimeAnotherGameWroteComesBackWithTheWrite) {
    const std::string folder = testsupport::scratchDir();
    TimeTrial trial;
    trial.dataFolder = folder;
    trial.readRecords();
    trial.playBegins();
    {
        Records other(folder);
        other.offer(Records::WholeGame, 2.0, "character", "2026-12-14");
        other.keep();
    }
    drive(trial, 60);
    trial.roomFinished(0, "droid");
    trial.finishWrites();
    ASSERT_TRUE(trial.records->best[Records::WholeGame].held);
    EXPECT_DOUBLE_EQ(trial.records->best[Records::WholeGame].seconds, 2.0);
    drive(trial, 150);
    trial.roomFinished(1, "droid");
    trial.finishWrites();
    EXPECT_FALSE(trial.run.newRecord) << "3.5 s beat a best of 2 s";
    EXPECT_DOUBLE_EQ(trial.run.bestBefore[Records::WholeGame].seconds, 2.0);
    EXPECT_DOUBLE_EQ(Records(folder).best[Records::WholeGame].seconds, 2.0);
    EXPECT_DOUBLE_EQ(Records(folder).best[Records::ClassicalRoom].seconds, 2.5);
}

// A folder that cannot be written says so once for the records: the write at the switch finds it, and the win
// writes no more records (its ghost says its own line).
TEST(TimeTrialTest, AnUnwritableFolderSaysSoOnceOverTheSwitchAndTheWin) {
    const std::string scratch = testsupport::scratchDir();
    testsupport::writeFile(scratch + "/a-file", "not a folder");
    TimeTrial trial;
    trial.dataFolder = scratch + "/a-file/records";
    trial.readRecords();
    ::testing::internal::CaptureStderr();
    drive(trial, 60);
    trial.roomFinished(0, "character");
    trial.finishWrites();
    drive(trial, 60);
    trial.roomFinished(1, "character");
    trial.finishWrites();
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(count(said, "the records cannot be kept"), 1) << said;
    EXPECT_EQ(count(said, "\n"), 2) << said;
    EXPECT_FALSE(trial.records->keeping);
}
