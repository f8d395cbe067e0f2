// The player's records in one game: the file they are kept in, what a damaged or foreign file turns into, and a
// folder that cannot be written.
#include "trial/Records.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "RecordsExpect.h"
#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

/// A records file as the game writes it, and as a player may edit it by hand.
const char* const HandWrittenFile = R"({
  "version": 1,
  "game": {"seconds": 312.45, "vehicle": "droid", "date": "2026-12-14"},
  "rock": {"seconds": 140.1, "vehicle": "character", "date": "2026-12-13"}
}
)";

using testsupport::readFile;

using testsupport::lineCount;

// Looks only at the `held` flag of each kind; the other fields of an entry that is not held are
// not checked.
void expectEmpty(const Records& records) {
    for (const Records::Entry& entry : records.best) EXPECT_FALSE(entry.held);
}

// Follows one records file through three `Records` objects: each later one reads what the one
// before wrote, so the values compared have been through the file and not just through memory.
TEST(RecordsTest, KeepsTheBestTimesAndReadsThemBack) {
    // The folder does not exist yet: reading creates nothing, the first write creates it.
    const std::string folder = testsupport::scratchDir() + "/share/tonalwayfarer";
    Records first(folder);
    expectEmpty(first);
    EXPECT_FALSE(fs::exists(folder));

    first.offer(Records::RockRoom, 140.1, "character", "2026-12-13");
    first.keep();
    first.offer(Records::RockRoom, 150.0, "droid", "2026-12-14");  // slower: not a record
    first.offer(Records::ClassicalRoom, 172.35, "droid", "2026-12-14");
    first.offer(Records::WholeGame, 312.45, "droid", "2026-12-14");
    // The second write goes over a file that already holds the rock room's time: that entry must
    // survive beside the two new ones, still with 140.1 and not the refused 150.0.
    first.keep();
    EXPECT_TRUE(first.keeping);

    Records again(folder);
    // `expectEntry` compares the seconds exactly, so 140.1 must be written with enough digits to
    // read back as the very same double.
    expectEntry(again, Records::RockRoom, 140.1, "character", "2026-12-13");
    expectEntry(again, Records::ClassicalRoom, 172.35, "droid", "2026-12-14");
    expectEntry(again, Records::WholeGame, 312.45, "droid", "2026-12-14");
    // This object got its 140.1 from the file, so the offer of 139.0 is measured against a time
    // read back, not one offered to the same object.
    again.offer(Records::RockRoom, 139.0, "droid", "2026-12-15");
    again.keep();
    expectEntry(Records(folder), Records::RockRoom, 139.0, "droid", "2026-12-15");
}

TEST(RecordsTest, ReadsAHandWrittenFile) {
    const std::string folder = testsupport::scratchDir();
    testsupport::writeFile(folder + "/records.json", HandWrittenFile);
    // The capture has to start before the constructor runs, since reading the file, and any
    // complaint about it, happens in there.
    testing::internal::CaptureStderr();
    Records records(folder);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    expectEntry(records, Records::WholeGame, 312.45, "droid", "2026-12-14");
    expectEntry(records, Records::RockRoom, 140.1, "character", "2026-12-13");
    // The hand-written file has no entry for the classical room. A missing entry is not damage: it
    // is simply not held, with no message and nothing set aside.
    EXPECT_FALSE(records.best[Records::ClassicalRoom].held);
    EXPECT_FALSE(fs::exists(folder + "/records.json.bad"));
}

TEST(RecordsTest, TakesOnlyTimesTheFileCanHold) {
    struct Offer {
        const char* name;
        double seconds;
        const char* vehicle;
        const char* date;
    };
    // Each row is wrong in one respect only, so a refusal can be put down to that one. NaN needs
    // its own row because every ordered comparison with it is false: a check such as "refuse if
    // below zero or above a day" would let it through. The date 14.12.2026 has ten characters like
    // a proper one, so checking the length alone would not catch it.
    const Offer refused[] = {
        {"zero", 0.0, "droid", "2026-12-14"},
        {"negative", -5.0, "droid", "2026-12-14"},
        {"not a number", std::nan(""), "droid", "2026-12-14"},
        {"infinite", HUGE_VAL, "droid", "2026-12-14"},
        {"over a day", 24 * 3600 + 1.0, "droid", "2026-12-14"},
        {"another vehicle", 60.0, "car", "2026-12-14"},
        {"no day", 60.0, "droid", "14.12.2026"},
    };
    const std::string folder = testsupport::scratchDir();
    for (const Offer& offer : refused) {
        SCOPED_TRACE(offer.name);
        // A new object for each row: a time wrongly taken in one row cannot affect the next, and
        // as `keep()` is not called, nothing passes between them through the folder either.
        Records records(folder);
        records.offer(Records::RockRoom, offer.seconds, offer.vehicle, offer.date);
        EXPECT_FALSE(records.best[Records::RockRoom].held);
    }
    // A whole day is still a time, and the day of an offer is today's unless given.
    Records records(folder);
    // The limit itself is included: 86400 seconds is taken here, while 86401 was refused above.
    records.offer(Records::RockRoom, 24 * 3600.0, "character");
    expectEntry(records, Records::RockRoom, 24 * 3600.0, "character", Records::today().c_str());
    EXPECT_EQ(Records::today().size(), 10u);
}

TEST(RecordsTest, DescribesEachTimeAsAPlayerReadsIt) {
    struct Case {
        double seconds;
        const char* shown;
    };
    // Times are cut to hundredths, not rounded: 75.516666 shows as 15.51 and not 15.52, and 59.999
    // stays 0:59.99 instead of turning into 1:00.00. Hours appear only when needed: 3725.5 is 1 h,
    // 2 min and 5.5 s. The last case is 162.9 seconds, which a double cannot hold exactly; the cut
    // must still give 2:42.90 and not 2:42.89.
    const Case cases[] = {{75.516666, "1:15.51"}, {59.999, "0:59.99"}, {3725.5, "1:02:05.50"}, {0.25, "0:00.25"},
                          {9774.0 / 60.0, "2:42.90"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        Records records("");
        records.offer(Records::ClassicalRoom, c.seconds, "droid", "2026-12-14");
        std::istringstream text(records.describe());
        std::string line, classical, rock;
        int lines = 0;
        // Lines are found by the room's name, so the test does not depend on the order in which
        // the kinds are listed.
        while (std::getline(text, line)) {
            ++lines;
            if (line.find("classical room") != std::string::npos) classical = line;
            if (line.find("rock room") != std::string::npos) rock = line;
        }
        // One line for each kind, whether it is held or not, and one more.
        EXPECT_EQ(lines, 1 + Records::KindCount);
        // The spaces on both sides make the whole time match: without them "1:15.51" would also be
        // found inside "11:15.51".
        EXPECT_NE(classical.find(std::string(" ") + c.shown + " "), std::string::npos) << classical;
        EXPECT_NE(classical.find(" droid "), std::string::npos) << classical;
        EXPECT_NE(classical.find(" 2026-12-14"), std::string::npos) << classical;
        EXPECT_NE(rock.find("none yet"), std::string::npos) << rock;
    }
}

/// Something in the place of records.json that no game of ours wrote.
struct Damage {
    const char* name;
    // Called with the path of a records.json that does not exist yet. It is a function and not a
    // text because a folder or a pipe can stand there too.
    std::function<void(const std::string& path)> make;
};

// The contents are captured by value: the returned function runs long after the argument, often a
// temporary, is gone.
std::function<void(const std::string&)> text(const std::string& contents) {
    return [contents](const std::string& path) { testsupport::writeFile(path, contents); };
}

/// The rock room's entry with `value` in the place of its time.
std::function<void(const std::string&)> rockSeconds(const std::string& value) {
    // `value` goes in as raw JSON, so a caller can pass null, a list or a quoted text. The rest of
    // the entry is valid, which leaves the time as the only fault.
    return text(R"({"version": 1, "rock": {"seconds": )" + value + R"(, "vehicle": "droid", "date": "2026-12-14"}})");
}

TEST(RecordsTest, SetsADamagedFileAsideWithOneLineAndStartsAfresh) {
    const std::string goodFile = HandWrittenFile;
    // Some rows need their exact form. The garbage bytes contain zeros, so their length is given.
    // The nested lists would go 20000 calls deep in a parser that recurses without a limit. The
    // very large file is good JSON followed by 200 KiB of spaces, so only its size speaks against
    // it. The rows with one bad entry hold no good one, so that nothing is left after it is
    // dropped and `expectEmpty` applies to them as well.
    const Damage damages[] = {
        {"empty", text("")},
        {"blank lines", text("\n  \n")},
        {"cut short", text(goodFile.substr(0, goodFile.size() / 2))},
        {"garbage bytes", text(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18))},
        {"text that is not JSON", text("best rock time: 2:20\n")},
        {"a JSON list", text("[140.1, 312.45]")},
        {"deeply nested lists", text(std::string(20000, '[') + std::string(20000, ']'))},
        {"another program's JSON", text(R"({"name": "somebody's settings", "volume": 7})")},
        {"a later version", text(R"({"version": 2, "rock": {"laps": [1, 2]}})")},
        {"the version as text", text(R"({"version": "1"})")},
        {"a very large file", text(goodFile + std::string(200 * 1024, ' '))},
        {"a folder in its place", [](const std::string& path) {
             fs::create_directory(path);
             // With something inside, the folder cannot be got rid of by a plain remove, which
             // works on empty folders only.
             testsupport::writeFile(path + "/inside", "x");
         }},
        {"a pipe in its place", [](const std::string& path) { mkfifo(path.c_str(), 0600); }},
        {"a time as text", rockSeconds(R"("140.1")")},
        {"a negative time", rockSeconds("-140.1")},
        {"a zero time", rockSeconds("0")},
        {"NaN, as JSON writers write it", rockSeconds("null")},
        {"NaN spelt out", rockSeconds("NaN")},
        {"infinity", rockSeconds("1e999")},
        {"over a day", rockSeconds("86400.5")},
        {"a time as a list", rockSeconds("[140.1]")},
        {"an unknown vehicle", text(R"({"version": 1, "rock": {"seconds": 9, "vehicle": "car", "date": "2026-12-14"}})")},
        {"a vehicle as a number", text(R"({"version": 1, "game": {"seconds": 9, "vehicle": 1, "date": "2026-12-14"}})")},
        {"no such month", text(R"({"version": 1, "game": {"seconds": 9, "vehicle": "droid", "date": "2026-13-01"}})")},
        {"no date", text(R"({"version": 1, "classical": {"seconds": 9, "vehicle": "droid"}})")},
        {"an entry that is a number", text(R"({"version": 1, "classical": 172.35})")},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const std::string folder = testsupport::scratchDir();
        const std::string path = folder + "/records.json";
        damage.make(path);
        // Asks for the type without opening the path: opening a pipe that has no writer would
        // normally block, and the test would hang. For the same reason only a regular file is read
        // for the later comparison.
        const fs::file_type typeBefore = fs::symlink_status(path).type();
        const std::string before = typeBefore == fs::file_type::regular ? readFile(path) : "";

        testing::internal::CaptureStderr();
        Records records(folder);
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(said), 1) << said;
        EXPECT_NE(said.find(path), std::string::npos) << said;
        expectEmpty(records);
        // Damaged contents do not stop the keeping of records; a folder that cannot be written
        // does, as a later test shows.
        EXPECT_TRUE(records.keeping);
        // Kept aside as it was, for the player to look at.
        const std::string aside = path + ".bad";
        // The same type as before shows that a folder or a pipe was itself moved aside, not
        // replaced by a file. This is an assertion because the aside file is read next.
        ASSERT_EQ(fs::symlink_status(aside).type(), typeBefore);
        if (typeBefore == fs::file_type::regular) {
            EXPECT_EQ(readFile(aside), before);
        }

        // Fresh records are kept as usual from then on.
        records.offer(Records::ClassicalRoom, 172.35, "character", "2026-12-14");
        // One capture spans the write and the next read: the damage was reported once already, and
        // neither may mention it again.
        testing::internal::CaptureStderr();
        records.keep();
        Records again(folder);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        expectEntry(again, Records::ClassicalRoom, 172.35, "character", "2026-12-14");
        EXPECT_FALSE(again.best[Records::RockRoom].held);
        EXPECT_FALSE(again.best[Records::WholeGame].held);
    }
}

// One damaged entry costs the player that entry only: the others are good times they set, and losing them for a
// neighbour's fault is what a player would least expect. The file as it was is still kept aside.
TEST(RecordsTest, DropsADamagedEntryAndKeepsTheGoodOnes) {
    const std::string folder = testsupport::scratchDir();
    const std::string path = folder + "/records.json";
    // The bad entry comes first, so the reader has to go on past it to reach the two good ones.
    const std::string damaged = R"({
  "version": 1,
  "game": {"seconds": -312.45, "vehicle": "droid", "date": "2026-12-14"},
  "rock": {"seconds": 140.1, "vehicle": "character", "date": "2026-12-13"},
  "classical": {"seconds": 172.35, "vehicle": "droid", "date": "2026-12-14"}
})";
    testsupport::writeFile(path, damaged);
    testing::internal::CaptureStderr();
    Records records(folder);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lineCount(said), 1) << said;
    // The one line names the entry that was lost, in the words a player knows it by.
    EXPECT_NE(said.find("whole game"), std::string::npos) << said;
    EXPECT_FALSE(records.best[Records::WholeGame].held);
    expectEntry(records, Records::RockRoom, 140.1, "character", "2026-12-13");
    expectEntry(records, Records::ClassicalRoom, 172.35, "droid", "2026-12-14");
    EXPECT_EQ(readFile(path + ".bad"), damaged);

    // The file was mended at once: the next game reads the good entries without a word.
    testing::internal::CaptureStderr();
    // No `keep()` was called since the damaged file was read, so the constructor itself must have
    // written the mended file. Otherwise this second read would meet the same bad entry and
    // complain again.
    Records next(folder);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(next.best[Records::WholeGame].held);
    expectEntry(next, Records::RockRoom, 140.1, "character", "2026-12-13");
    expectEntry(next, Records::ClassicalRoom, 172.35, "droid", "2026-12-14");
}

TEST(RecordsTest, AFolderThatCannotBeWrittenCostsOneLineAndTheRecordsOnly) {
    struct Case {
        const char* name;
        std::function<std::string()> folder;  ///< makes the folder's surroundings, returns its path
    };
    std::vector<Case> cases = {
        {"no folder named at all", [] { return std::string(); }},
        {"a file where a folder above it should be",
         [] {
             const std::string root = testsupport::scratchDir();
             // A plain file has the name of the parent folder, so the folder below it cannot be
             // created, not even by root.
             testsupport::writeFile(root + "/share", "not a folder");
             return root + "/share/tonalwayfarer";
         }},
        {"its lock cannot be made",
         [] {
             const std::string folder = testsupport::scratchDir();
             // A folder already has the name of the lock file, and a folder cannot be opened for
             // writing. The case with records.json.new works the same way, one step later in the
             // write.
             fs::create_directory(folder + "/records.json.lock");
             return folder;
         }},
        {"the new version cannot be made",
         [] {
             const std::string folder = testsupport::scratchDir();
             fs::create_directory(folder + "/records.json.new");
             return folder;
         }},
    };
    // Permissions do not hold back root, which the cases above hold back all the same.
    if (geteuid() != 0)
        cases.push_back({"a read-only folder", [] {
                             const std::string folder = testsupport::scratchDir();
                             // Read and search permission without write: the folder can be looked
                             // into, but no file can be created in it.
                             chmod(folder.c_str(), 0500);
                             return folder;
                         }});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder = c.folder();
        testing::internal::CaptureStderr();
        Records records(folder);
        records.offer(Records::RockRoom, 140.1, "character", "2026-12-13");
        records.keep();
        // The capture covers the constructor, the offer and the write together, so the single line
        // may come from whichever of them meets the trouble first.
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(said), 1) << said;
        EXPECT_FALSE(records.keeping);

        // From then on every call is silent and changes nothing.
        testing::internal::CaptureStderr();
        // A valid time for a kind that has none yet, which would be taken in a working folder. It
        // is refused here only because keeping has stopped.
        records.offer(Records::ClassicalRoom, 172.35, "droid", "2026-12-14");
        records.keep();
        records.keep();
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(records.best[Records::ClassicalRoom].held);
        if (!folder.empty()) {
            EXPECT_FALSE(fs::exists(folder + "/records.json"));
            // Gives the read-only folder its write permission back, without which an ordinary user
            // could not delete anything in it. Where the path is no folder the call fails, and its
            // result is not looked at.
            chmod(folder.c_str(), 0700);
        }
    }
}

}  // namespace
