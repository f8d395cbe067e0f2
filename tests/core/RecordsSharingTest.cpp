// The records file shared: two games that finish one after the other or at the same moment, and a game killed at
// any moment of a write. Games are child processes here, as they are for real.
#include "core/Records.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void expectEntry(const Records& records, Records::Kind kind, double seconds, const char* vehicle, const char* date) {
    SCOPED_TRACE("kind " + std::to_string(kind));
    const Records::Entry& entry = records.best[kind];
    EXPECT_TRUE(entry.held);
    EXPECT_EQ(entry.seconds, seconds);
    EXPECT_EQ(entry.vehicle, vehicle);
    EXPECT_EQ(entry.date, date);
}

/// A child process that runs `body` and ends with its result; it never returns into the test.
template <typename Body>
pid_t startChild(Body body) {
    const pid_t child = fork();
    if (child == 0) _exit(body() ? 0 : 1);
    return child;
}

/// Waits for `child`; true when it ended by itself with success.
bool endedWell(pid_t child) {
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

TEST(RecordsSharingTest, TheLaterGameMergesTheBestOfBoth) {
    for (bool firstWritesFirst : {true, false}) {
        SCOPED_TRACE(firstWritesFirst ? "the first game writes first" : "the second game writes first");
        const std::string folder = testsupport::scratchDir();
        // Both games started before either finished: neither knows the other's times.
        Records first(folder), second(folder);
        first.offer(Records::RockRoom, 50.0, "character", "2026-12-14");
        first.offer(Records::WholeGame, 300.0, "character", "2026-12-14");
        first.offer(Records::ClassicalRoom, 100.0, "character", "2026-12-10");
        second.offer(Records::RockRoom, 60.0, "droid", "2026-12-14");
        second.offer(Records::WholeGame, 250.0, "droid", "2026-12-14");
        second.offer(Records::ClassicalRoom, 100.0, "droid", "2026-12-12");  // a tie: the earlier day keeps it
        if (firstWritesFirst) {
            first.keep();
            second.keep();
        } else {
            second.keep();
            first.keep();
        }
        for (const Records& records : {Records(folder), firstWritesFirst ? second : first}) {
            expectEntry(records, Records::RockRoom, 50.0, "character", "2026-12-14");
            expectEntry(records, Records::WholeGame, 250.0, "droid", "2026-12-14");
            expectEntry(records, Records::ClassicalRoom, 100.0, "character", "2026-12-10");
        }
    }
}

TEST(RecordsSharingTest, GamesFinishingAtOnceLoseNoRecord) {
    // Each round lets two games go at the same instant, each with a record of its own kind: without the lock both
    // read the file before either wrote it, and the later write loses the other's record.
    constexpr int Rounds = 20;
    for (int round = 0; round < Rounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const std::string folder = testsupport::scratchDir();
        int go[2];
        ASSERT_EQ(pipe(go), 0);
        pid_t games[2];
        for (int game = 0; game < 2; ++game) {
            games[game] = startChild([&] {
                close(go[1]);
                Records records(folder);
                records.offer(game == 0 ? Records::RockRoom : Records::ClassicalRoom, 100.0 + game, "droid",
                              "2026-12-14");
                char byte;
                if (read(go[0], &byte, 1) != 0) return false;  // the parent closes its end: both go at once
                records.keep();
                return records.keeping;
            });
        }
        close(go[0]);
        close(go[1]);
        for (pid_t game : games) EXPECT_TRUE(endedWell(game));
        Records merged(folder);
        expectEntry(merged, Records::RockRoom, 100.0, "droid", "2026-12-14");
        expectEntry(merged, Records::ClassicalRoom, 101.0, "droid", "2026-12-14");
        if (HasFailure()) return;
    }
}

/// Busy-waits: a sleep would wake tens of microseconds late, longer than a whole write on a memory file system.
void waitMicroseconds(double microseconds) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double, std::micro>(microseconds);
    while (std::chrono::steady_clock::now() < until) {
    }
}

/// A folder in memory when the machine has one, where a write takes microseconds and the kills below fall into
/// every part of it (a kill sees the same files on any file system; only a power cut would tell them apart).
std::string quickFolder() {
    char pattern[] = "/dev/shm/twrecords-XXXXXX";
    if (fs::is_directory("/dev/shm") && mkdtemp(pattern)) return pattern;
    return testsupport::scratchDir();
}

TEST(RecordsSharingTest, AGameKilledWhileWritingLeavesTheOldRecordsOrTheNew) {
    const std::string folder = quickFolder();
    struct Removal {
        std::string folder;
        ~Removal() { fs::remove_all(folder); }
    } removal{folder};
    const std::string path = folder + "/records.json";
    const std::string oldRecords = [&] {
        Records old(folder);
        old.offer(Records::RockRoom, 140.1, "character", "2026-12-13");
        old.offer(Records::WholeGame, 312.45, "character", "2026-12-13");
        old.keep();
        return readFile(path);
    }();
    const auto writeOld = [&] { testsupport::writeFile(path, oldRecords); };
    // The game that is killed: it has read the records, says so, and writes better ones.
    int ready[2];
    const auto startWriter = [&] {
        EXPECT_EQ(pipe(ready), 0);
        return startChild([&] {
            Records records(folder);
            records.offer(Records::RockRoom, 130.0, "droid", "2026-12-14");
            records.offer(Records::ClassicalRoom, 170.0, "droid", "2026-12-14");
            records.offer(Records::WholeGame, 300.0, "droid", "2026-12-14");
            if (write(ready[1], "r", 1) != 1) return false;
            records.keep();
            return records.keeping && write(ready[1], "d", 1) == 1;
        });
    };
    const auto awaitReady = [&] {
        close(ready[1]);
        char byte = 0;
        return read(ready[0], &byte, 1) == 1 && byte == 'r';
    };
    const auto awaitDone = [&] {
        char byte = 0;
        const bool said = read(ready[0], &byte, 1) == 1 && byte == 'd';
        close(ready[0]);
        return said;
    };

    // How long a whole write takes, from the moment the writer is ready to the moment it is through.
    std::vector<double> writes;
    for (int i = 0; i < 5; ++i) {
        writeOld();
        const pid_t writer = startWriter();
        ASSERT_TRUE(awaitReady());
        const auto start = std::chrono::steady_clock::now();
        ASSERT_TRUE(awaitDone());
        writes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        ASSERT_TRUE(endedWell(writer));
    }
    // The median: a machine busy with other work makes a write now and then far longer.
    std::sort(writes.begin(), writes.end());
    const double writeMicroseconds = writes[writes.size() / 2];
    const std::string newRecords = readFile(path);
    ASSERT_NE(newRecords, oldRecords);

    constexpr int Kills = 300;
    std::mt19937 random(20261214);
    std::uniform_real_distribution<double> moment(0.0, 1.5 * writeMicroseconds);
    int oldSeen = 0, newSeen = 0;
    for (int kill = 0; kill < Kills; ++kill) {
        writeOld();
        const pid_t writer = startWriter();
        ASSERT_TRUE(awaitReady());
        waitMicroseconds(moment(random));
        ::kill(writer, SIGKILL);
        waitpid(writer, nullptr, 0);
        close(ready[0]);
        const std::string found = readFile(path);
        if (found == oldRecords)
            ++oldSeen;
        else if (found == newRecords)
            ++newSeen;
        else
            FAIL() << "after kill " << kill << " the file holds neither the old records nor the new ("
                   << found.size() << " bytes):\n" << found;
    }
    // Kills fell before the write was through and after it, or the moments above missed the write.
    EXPECT_GT(oldSeen, 0);
    EXPECT_GT(newSeen, 0);
    std::printf("%d kills left the old records, %d the new (a whole write took %.0f us)\n", oldSeen, newSeen,
                writeMicroseconds);
}

}  // namespace
