// Where the player's own files go: the base directory rules for a data folder, with their fallbacks.
#include "platform/PlayerFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

/// Sets or unsets one variable for the scope of a case and puts the old value back after it.
class Variable {
public:
    Variable(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) before = old, hadOne = true;
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Variable() {
        if (hadOne)
            setenv(name, before.c_str(), 1);
        else
            unsetenv(name);
    }

private:
    const char* name;
    std::string before;
    bool hadOne = false;
};

TEST(PlayerFolderTest, FollowsXdgDataHomeThenHome) {
    struct Case {
        const char* dataHome;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/data/me", "/home/me", "/data/me/tonalwayfarer"},
        {nullptr, "/home/me", "/home/me/.local/share/tonalwayfarer"},
        {"", "/home/me", "/home/me/.local/share/tonalwayfarer"},
        // A relative value would move with the working directory: it is ignored, as the rules say.
        {"data", "/home/me", "/home/me/.local/share/tonalwayfarer"},
        {nullptr, "relative", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.dataHome ? c.dataHome : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        Variable dataHome("XDG_DATA_HOME", c.dataHome);
        Variable home("HOME", c.home);
        EXPECT_EQ(PlayerFolder::path(), c.expected);
    }
}

TEST(PlayerFolderTest, DataDirTakesItsPlaceOnTheCommandLine) {
    Variable dataHome("XDG_DATA_HOME", "/data/me");
    char workingDirectory[PATH_MAX];
    ASSERT_NE(getcwd(workingDirectory, sizeof workingDirectory), nullptr);
    struct Case {
        std::vector<std::string> words;
        std::string expected;
        std::vector<std::string> left;  ///< the command line once the option is taken out
    };
    const Case cases[] = {
        {{"game"}, "/data/me/tonalwayfarer", {"game"}},
        {{"game", "--data-dir", "/tmp/tw"}, "/tmp/tw", {"game"}},
        {{"game", "--records", "--data-dir", "/tmp/tw"}, "/tmp/tw", {"game", "--records"}},
        {{"game", "1", "--data-dir", "/tmp/tw", "2", "3", "4"}, "/tmp/tw", {"game", "1", "2", "3", "4"}},
        // Made absolute now: the game later moves to its data folder.
        {{"game", "--data-dir", "saves"}, std::string(workingDirectory) + "/saves", {"game"}},
        // Nothing after it: no folder named, the words are left for the rest of the command line.
        {{"game", "--records", "--data-dir"}, "/data/me/tonalwayfarer", {"game", "--records", "--data-dir"}},
    };
    for (const Case& c : cases) {
        std::vector<char*> argv;
        for (const std::string& word : c.words) argv.push_back(const_cast<char*>(word.c_str()));
        argv.push_back(nullptr);
        int argc = static_cast<int>(c.words.size());
        SCOPED_TRACE(testing::PrintToString(c.words));
        EXPECT_EQ(PlayerFolder::fromCommandLine(argc, argv.data()), c.expected);
        ASSERT_EQ(argc, static_cast<int>(c.left.size()));
        for (int i = 0; i < argc; ++i) EXPECT_EQ(argv[i], c.left[i]);
        EXPECT_EQ(argv[argc], nullptr);
    }
}

}  // namespace
