// Where the player's own files go: the base directory rules for a data folder, with their fallbacks.
#include "platform/PlayerFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

}  // namespace
