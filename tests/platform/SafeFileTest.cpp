// The player's files changed only whole, and the lock that games changing the same file share.
#include "platform/SafeFile.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <iterator>
#include <filesystem>
#include <string>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

TEST(SafeFileTest, ReplacesTheWholeFileAndLeavesNothingBeside) {
    const std::string folder = testsupport::scratchDir();
    SafeFile file(folder + "/records.json");
    testsupport::writeFile(file.path, "the old content, longer than the new one");
    ASSERT_TRUE(file.replace("new"));
    std::string contents;
    EXPECT_EQ(file.read(contents, 100), SafeFile::Read);
    EXPECT_EQ(contents, "new");
    // A game killed before its rename leaves its fresh file behind, longer than the next game's.
    testsupport::writeFile(file.path + ".new", "the records of a game killed before its rename");
    ASSERT_TRUE(file.replace("new"));
    EXPECT_EQ(file.read(contents, 100), SafeFile::Read);
    EXPECT_EQ(contents, "new") << "the fresh file was not emptied first";
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

    // A folder that does not exist is not made by a write: only makeFolder() makes it.
    SafeFile nowhere(folder + "/missing/records.json");
    EXPECT_FALSE(nowhere.replace("new"));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(fs::exists(folder + "/missing"));
    ASSERT_TRUE(nowhere.makeFolder());
    EXPECT_EQ(fs::status(folder + "/missing").permissions(), fs::perms::owner_all);
    EXPECT_TRUE(nowhere.replace("new"));
}

TEST(SafeFileTest, TheLockHoldsOffEveryOtherHolderUntilLetGo) {
    const std::string folder = testsupport::scratchDir();
    SafeFile file(folder + "/records.json");
    ASSERT_TRUE(file.lock());
    // Another game opens the lock file by itself: it cannot have the lock while this one holds it.
    const int other = open((file.path + ".lock").c_str(), O_RDWR);
    ASSERT_GE(other, 0);
    EXPECT_NE(flock(other, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(errno, EWOULDBLOCK);
    file.unlock();
    EXPECT_EQ(flock(other, LOCK_EX | LOCK_NB), 0);
    close(other);
}

}  // namespace
