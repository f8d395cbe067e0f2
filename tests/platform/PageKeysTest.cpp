// The DOM's names of the keys the game reads, which the page keeps from the browser: the default bindings give
// the page's own list, and a rebound key gives its own code.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "base/Bindings.h"
#include "platform/PageKeys.h"

namespace {

// Compares the DOM codes that pageKeyCodes gives for lists of GLFW keys with the codes expected.
// One test collects the keys of the default bindings and checks them against the list read out of
// page.js itself, so the two cannot drift apart unnoticed; the other goes through small key lists
// by hand. Both compare as sets, because the order of the codes does not matter.
std::set<std::string> asSet(const std::vector<std::string>& codes) { return {codes.begin(), codes.end()}; }

// A key bound to two actions is listed twice here; pageKeyCodes has to cope with that.
std::vector<int> keysOf(const Bindings& bindings) {
    std::vector<int> keys;
    for (int i = 0; i < ActionCount; ++i)
        for (int key : bindings.of(static_cast<Action>(i)).keys) keys.push_back(key);
    return keys;
}

TEST(PageKeysTest, TheDefaultBindingsGiveThePagesOwnListBeforeTheGameTellsIt) {
    const char* source = std::getenv("TW_SOURCE_DIR");
    if (!source) GTEST_SKIP() << "TW_SOURCE_DIR names no source folder";
    std::ifstream in(std::string(source) + "/src/platform/web/page/page.js");
    ASSERT_TRUE(in) << "no page.js under " << source;
    std::stringstream text;
    text << in.rdbuf();
    std::smatch list;
    // The matches point into the searched text, so it needs a named string that outlives them.
    const std::string page = text.str();
    ASSERT_TRUE(std::regex_search(page, list, std::regex(R"(var gameKeys = new Set\(\[([^\]]*)\]\))")));
    std::set<std::string> pageList;
    const std::string names = list[1];
    const std::regex quoted("'([A-Za-z0-9]+)'");
    for (auto it = std::sregex_iterator(names.begin(), names.end(), quoted); it != std::sregex_iterator(); ++it)
        pageList.insert((*it)[1]);
    // Stops here if the list was found but no quoted name in it was.
    ASSERT_FALSE(pageList.empty());
    EXPECT_EQ(asSet(pageKeyCodes(keysOf(Bindings::defaults()))), pageList);
}

TEST(PageKeysTest, EachKindOfKeyHasItsDomCode) {
    struct Case {
        std::vector<int> keys;
        std::set<std::string> codes;
    };
    // The number of codes need not be that of the keys: Enter gives two, Escape none.
    const Case cases[] = {
        {{GLFW_KEY_J}, {"KeyJ"}},
        {{GLFW_KEY_0, GLFW_KEY_9}, {"Digit0", "Digit9"}},
        {{GLFW_KEY_UP, GLFW_KEY_LEFT}, {"ArrowUp", "ArrowLeft"}},
        {{GLFW_KEY_KP_5, GLFW_KEY_KP_ADD}, {"Numpad5", "NumpadAdd"}},
        {{GLFW_KEY_ENTER}, {"Enter", "NumpadEnter"}},
        {{GLFW_KEY_LEFT_SHIFT, GLFW_KEY_RIGHT_CONTROL}, {"ShiftLeft", "ControlRight"}},
        {{GLFW_KEY_SEMICOLON, GLFW_KEY_SPACE}, {"Semicolon", "Space"}},
        // The F keys between two of the game's are kept as well.
        {{GLFW_KEY_F10, GLFW_KEY_F12}, {"F10", "F11", "F12"}},
        {{GLFW_KEY_ESCAPE, GLFW_KEY_WORLD_1}, {}},
        {{GLFW_KEY_G, GLFW_KEY_G}, {"KeyG"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> codes = pageKeyCodes(c.keys);
        EXPECT_EQ(asSet(codes), c.codes) << "first key " << c.keys.front();
        // A set hides repeats, so the size is checked too: G given twice must come back as one
        // code, not two.
        EXPECT_EQ(codes.size(), c.codes.size()) << "a code twice";
    }
}

}  // namespace
