// The player's files written away from the frame: in the order posted, on the writer's own thread, each write's
// outcome handed back on the game's thread only after the swap or at the end, and the end waiting for them all.
#include "platform/FileWriter.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "support/WriteGate.h"

TEST(FileWriterTest, WritesRunInTheirOrderOffTheGamesThreadAndHandBackOnIt) {
    WriteGate gate;
    const std::thread::id game = std::this_thread::get_id();
    std::vector<std::string> written, handedBack;  // the writes touch only `written`, the hand-backs the other
    std::vector<std::thread::id> writers, receivers;
    {
        FileWriter writer;
        for (const char* file : {"ghost.bin", "records.json"})
            writer.post([&, file] {
                            written.push_back(file);
                            writers.push_back(std::this_thread::get_id());
                        },
                        [&, file] {
                            handedBack.push_back(file);
                            receivers.push_back(std::this_thread::get_id());
                        });
        // Both posted while the first is held at the gate: posting never waits for a write.
        gate.waitForHeld(1);
        EXPECT_EQ(gate.writesInTestThread, 0) << "a write ran on the game's thread";
        EXPECT_TRUE(written.empty());
        writer.afterSwap();
        EXPECT_TRUE(handedBack.empty()) << "an outcome came back before its write ran";

        gate.open();
        writer.finish();
        EXPECT_EQ(written, (std::vector<std::string>{"ghost.bin", "records.json"}));
        EXPECT_EQ(handedBack, written) << "finish did not hand back every outcome, in order";
        for (std::thread::id id : writers) EXPECT_NE(id, game);
        for (std::thread::id id : receivers) EXPECT_EQ(id, game);

        // Outcomes of writes done since come back at the next swap, without a wait.
        writer.post([&] { written.push_back("later"); }, [&] { handedBack.push_back("later"); });
        writer.finish();
        EXPECT_EQ(handedBack.back(), "later");
    }
    EXPECT_EQ(gate.writesInTestThread, 0);
}

// The writer's end waits for what is still posted: a game that quits right after its win still leaves its files.
TEST(FileWriterTest, TheEndWaitsForEveryWritePosted) {
    WriteGate gate;
    int writes = 0, handedBack = 0;
    std::thread opener;
    {
        FileWriter writer;
        for (int i = 0; i < 3; ++i) writer.post([&] { ++writes; }, [&] { ++handedBack; });
        gate.waitForHeld(1);
        // Opened from elsewhere while this thread is in the writer's end.
        opener = std::thread([&] { gate.open(); });
    }
    opener.join();
    EXPECT_EQ(writes, 3);
    EXPECT_EQ(handedBack, 3);
}
