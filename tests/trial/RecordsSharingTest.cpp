// The records file shared: two games that finish one after the other or at the same moment, and a game killed at
// any moment of a write. Games are child processes here, as they are for real.
#include "trial/Records.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/ptrace.h>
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

#include "RecordsExpect.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

using testsupport::readFile;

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

/// A folder in memory when the machine has one, where a write takes microseconds (a kill sees the same files on
/// any file system; only a power cut would tell them apart).
std::string quickFolder() {
    char pattern[] = "/dev/shm/twrecords-XXXXXX";
    if (fs::is_directory("/dev/shm") && mkdtemp(pattern)) return pattern;
    return testsupport::scratchDir();
}

/// A game that has read the old records and is about to write better ones, held by the test, which traces it:
/// the test then lets it run one system call at a time or freely, and kills it.
class Writer {
public:
    explicit Writer(const std::string& folder) {
        pid = startChild([&] {
            Records records(folder);
            records.offer(Records::RockRoom, 130.0, "droid", "2026-12-14");
            records.offer(Records::ClassicalRoom, 170.0, "droid", "2026-12-14");
            records.offer(Records::WholeGame, 300.0, "droid", "2026-12-14");
            if (ptrace(PTRACE_TRACEME, 0, nullptr, nullptr) != 0) return false;
            raise(SIGSTOP);
            records.keep();
            return records.keeping;
        });
        int status = 0;
        held = pid > 0 && waitpid(pid, &status, 0) == pid && WIFSTOPPED(status) &&
               ptrace(PTRACE_SETOPTIONS, pid, nullptr, PTRACE_O_EXITKILL | PTRACE_O_TRACEEXIT) == 0;
    }
    /// Lets it run up to the next entry into or return from a system call; false once it is ending.
    bool step() {
        int status = 0;
        ptrace(PTRACE_SYSCALL, pid, nullptr, nullptr);
        return waitpid(pid, &status, 0) == pid && WIFSTOPPED(status) && status >> 16 != PTRACE_EVENT_EXIT;
    }
    /// Lets it run freely up to its end; the time that took.
    double finish() {
        const auto start = std::chrono::steady_clock::now();
        int status = 0;
        ptrace(PTRACE_CONT, pid, nullptr, nullptr);
        waitpid(pid, &status, 0);  // stopped at its exit, before the process is torn down
        const double microseconds =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count();
        ptrace(PTRACE_CONT, pid, nullptr, nullptr);
        ended = endedWell(pid);
        pid = -1;
        return microseconds;
    }
    void killAfter(double microseconds) {
        ptrace(PTRACE_CONT, pid, nullptr, nullptr);
        waitMicroseconds(microseconds);
        kill();
    }
    void kill() {
        ::kill(pid, SIGKILL);
        // A traced process, killed or ending, stops at its exit with its files open (the lock too) until let go.
        int status = 0;
        ptrace(PTRACE_CONT, pid, nullptr, nullptr);
        while (waitpid(pid, &status, 0) == pid && WIFSTOPPED(status)) ptrace(PTRACE_CONT, pid, nullptr, nullptr);
        pid = -1;
    }
    /// A writer the test left behind (a failed assertion) does not outlive it.
    ~Writer() {
        if (pid > 0) kill();
    }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    pid_t pid = -1;
    bool held = false;   ///< stopped before its write, traced
    bool ended = false;  ///< finished by itself, with the records kept
};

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

    // The whole write, untouched: the new records, and how long it takes.
    std::vector<double> writes;
    for (int i = 0; i < 5; ++i) {
        writeOld();
        Writer writer(folder);
        ASSERT_TRUE(writer.held) << "the writer cannot be traced";
        writes.push_back(writer.finish());
        ASSERT_TRUE(writer.ended);
    }
    const std::string newRecords = readFile(path);
    ASSERT_NE(newRecords, oldRecords);
    // The median: a machine busy with other work makes a write now and then far longer.
    std::sort(writes.begin(), writes.end());
    const double writeMicroseconds = writes[writes.size() / 2];

    int oldSeen = 0, newSeen = 0;
    const auto expectOldOrNew = [&](const std::string& when) {
        const std::string found = readFile(path);
        if (found == oldRecords)
            ++oldSeen;
        else if (found == newRecords)
            ++newSeen;
        else
            ADD_FAILURE() << "killed " << when << ", the writer left neither the old records nor the new ("
                          << found.size() << " bytes):\n" << found;
    };

    // Killed before and after each of its system calls in turn: every moment at which the files can change.
    int steps = 0;
    for (bool writing = true; writing && !HasFailure(); ++steps) {
        writeOld();
        Writer writer(folder);
        ASSERT_TRUE(writer.held);
        for (int step = 0; step < steps && writing; ++step) writing = writer.step();
        writer.kill();
        expectOldOrNew("at step " + std::to_string(steps));
    }

    // Then at random moments, within the system calls too, where the steps above cannot stop it. A kill must land
    // both before the write is through and after it, or the moments missed the write and proved nothing; how long
    // a write takes depends on what else the machine does, so the moments are drawn until both outcomes were seen:
    // a batch that saw no new records draws from a range twice as long the next time (one that saw no old records,
    // half as long). Only a writer that has not left the new records after a quarter of a second stops them.
    oldSeen = newSeen = 0;
    constexpr int KillsAtLeast = 200, KillsPerBatch = 50, KillsAtMost = 40 * KillsPerBatch;
    // A quarter of a second is hundreds of writes even on a machine busy with a parallel build.
    constexpr double LongestAtMost = 250000.0;
    std::mt19937 random(20261214);
    double longest = 1.5 * writeMicroseconds;
    int kills = 0;
    while (kills < KillsAtMost && !HasFailure() && (kills < KillsAtLeast || oldSeen == 0 || newSeen == 0)) {
        const int oldBefore = oldSeen, newBefore = newSeen;
        std::uniform_real_distribution<double> moment(0.0, longest);
        for (int kill = 0; kill < KillsPerBatch && !HasFailure(); ++kill, ++kills) {
            writeOld();
            Writer writer(folder);
            ASSERT_TRUE(writer.held);
            const double at = moment(random);
            writer.killAfter(at);
            expectOldOrNew(std::to_string(at) + " us into the write");
        }
        if (newSeen == newBefore) {
            if (longest >= LongestAtMost) break;
            longest = std::min(2.0 * longest, LongestAtMost);
        } else if (oldSeen == oldBefore) {
            longest /= 2.0;
        }
    }
    if (HasFailure()) return;
    EXPECT_GT(oldSeen, 0) << "no kill landed before the write was through";
    EXPECT_GT(newSeen, 0) << "no kill landed after the write was through, within " << longest << " us";
    std::printf("killed at each of %d steps; then of %d random kills within %.0f us, %d left the old records and %d "
                "the new (a write took %.0f us)\n", steps, kills, longest, oldSeen, newSeen, writeMicroseconds);
}

}  // namespace
