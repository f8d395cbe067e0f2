// The help panel's key list, drawn from the bindings of the moment over the generated panel, and Enter closing
// the panel on a press of its own.
#include <algorithm>
#include <string>
#include <vector>

#include "base/Bindings.h"
#include "core/GameFixture.h"

namespace {

class HelpKeysTest : public GameFixture {
protected:
    void TearDown() override {
        Bindings::current() = Bindings::defaults();
        game.text.drawnLines = nullptr;
        GameFixture::TearDown();
    }
    /// The lines one frame with the help shown draws.
    std::vector<OnScreenText::DrawnLine> helpFrame() {
        std::vector<OnScreenText::DrawnLine> drawn;
        state.showHelp = true;
        game.text.drawnLines = &drawn;
        frames(1);
        game.text.drawnLines = nullptr;
        return drawn;
    }
    /// The text drawn nearest left of `action`'s words on their row (the two groups share rows): the keys shown
    /// for it ("" for none).
    static std::string keysBeside(const std::vector<OnScreenText::DrawnLine>& drawn, const std::string& action) {
        auto words = std::find_if(drawn.begin(), drawn.end(),
                                  [&](const OnScreenText::DrawnLine& line) { return line.text == action; });
        if (words == drawn.end()) return "";
        const OnScreenText::DrawnLine* nearest = nullptr;
        for (const OnScreenText::DrawnLine& line : drawn)
            if (line.y == words->y && line.x < words->x && (!nearest || line.x > nearest->x)) nearest = &line;
        return nearest ? nearest->text : "";
    }
    /// As keysBeside, for the last line of `action`'s words: the gamepad's group, which shares some of the
    /// keys' words, comes after them.
    static std::string buttonsBeside(const std::vector<OnScreenText::DrawnLine>& drawn, const std::string& action) {
        auto words = std::find_if(drawn.rbegin(), drawn.rend(),
                                  [&](const OnScreenText::DrawnLine& line) { return line.text == action; });
        if (words == drawn.rend()) return "";
        const OnScreenText::DrawnLine* nearest = nullptr;
        for (const OnScreenText::DrawnLine& line : drawn)
            if (line.y == words->y && line.x < words->x && (!nearest || line.x > nearest->x)) nearest = &line;
        return nearest ? nearest->text : "";
    }
    static bool drew(const std::vector<OnScreenText::DrawnLine>& drawn, const std::string& text) {
        return std::any_of(drawn.begin(), drawn.end(),
                           [&](const OnScreenText::DrawnLine& line) { return line.text == text; });
    }
};

TEST_F(HelpKeysTest, TheDefaultKeysStandBesideTheirActionsAndTheSwitchesSitApart) {
    const std::vector<OnScreenText::DrawnLine> drawn = helpFrame();
    EXPECT_EQ(keysBeside(drawn, "drive forward / back"), "W / S");
    EXPECT_EQ(keysBeside(drawn, "turn left / right"), "A / D");
    EXPECT_EQ(keysBeside(drawn, "jump"), "Space");
    EXPECT_EQ(keysBeside(drawn, "follow / free camera"), "1 / 2");
    EXPECT_EQ(keysBeside(drawn, "quit"), "Esc");
    EXPECT_EQ(keysBeside(drawn, "frame rate"), "F2");
    EXPECT_EQ(keysBeside(drawn, "transparency"), "F9");
    EXPECT_TRUE(drew(drawn, "F1 or Enter closes this panel"));
    // The player's keys first, the display switches in a column of their own to the right.
    auto at = [&](const std::string& text) {
        return std::find_if(drawn.begin(), drawn.end(), [&](const OnScreenText::DrawnLine& l) { return l.text == text; });
    };
    ASSERT_TRUE(at("jump") != drawn.end() && at("frame rate") != drawn.end());
    EXPECT_LT(at("jump") - drawn.begin(), at("frame rate") - drawn.begin());
    EXPECT_GT(at("frame rate")->x, at("quit")->x);
    // Without the help shown, none of it.
    std::vector<OnScreenText::DrawnLine> played;
    state.showHelp = false;
    game.text.drawnLines = &played;
    frames(1);
    EXPECT_FALSE(drew(played, "jump"));
}

TEST_F(HelpKeysTest, AReboundKeyShowsItsNewKey) {
    struct Case {
        const char* name;
        Action action;
        int key;
        const char* words;     ///< the action's line
        const char* shown;     ///< the keys beside it after the change
        const char* lostWords; ///< the line whose key the new one took, or null
    };
    const Case cases[] = {
        {"jump on J", Action::Jump, GLFW_KEY_J, "jump", "J", nullptr},
        {"forward on the up arrow", Action::DriveForward, GLFW_KEY_UP, "drive forward / back", "Up / S", nullptr},
        {"the ghost on F2, which the frame rate loses", Action::Ghost, GLFW_KEY_F2, "ghost of your best run", "F2",
         "frame rate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bindings::current() = Bindings::defaults();
        Bindings::current().bindKey(c.action, c.key);
        const std::vector<OnScreenText::DrawnLine> drawn = helpFrame();
        EXPECT_EQ(keysBeside(drawn, c.words), c.shown);
        if (c.lostWords) {
            EXPECT_EQ(keysBeside(drawn, c.lostWords), "-");
        }
    }
    Bindings::current() = Bindings::defaults();
    Bindings::current().bindKey(Action::Help, GLFW_KEY_H);
    EXPECT_TRUE(drew(helpFrame(), "H or Enter closes this panel"));
}

TEST_F(HelpKeysTest, ThePadsButtonsFollowTheirBindings) {
    struct Case {
        const char* name;
        const char* bindings;  ///< what changes, in the settings file's words; "{}" for the defaults
        std::vector<std::pair<const char*, const char*>> shown;  ///< an action's words, the buttons beside them
    };
    const Case cases[] = {
        {"the defaults", "{}",
         {{"drive and turn", "Left stick or D-pad"}, {"jump", "South"}, {"switch character / droid", "West"},
          {"start, pause, play again", "Start"}, {"follow / free camera", "LB / RB"},
          {"show / hide this help", "Back"}, {"look (free camera)", "Right stick"}}},
        {"jump on the north button", R"({"jump": {"buttons": [3]}})", {{"jump", "North"}}},
        {"the cameras on the sticks' presses",
         R"({"follow-camera": {"buttons": [9]}, "free-camera": {"buttons": [10]}})",
         {{"follow / free camera", "Left stick press / Right stick press"}}},
        // Start no longer pauses: its two lines part, each with its own button.
        {"pause on the guide button", R"({"pause": {"buttons": [8]}})",
         {{"pause / resume", "Guide"}, {"start, play again", "Start"}}},
        {"forward off the d-pad", R"({"drive-forward": {"buttons": [0]}})",
         {{"drive and turn", "Left stick or South or D-pad down or D-pad left or D-pad right"}}},
        {"no button for the help", R"({"help": {"buttons": []}})", {{"show / hide this help", "-"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        ASSERT_TRUE(Bindings::read(c.bindings, &Bindings::current(), &why)) << why;
        const std::vector<OnScreenText::DrawnLine> drawn = helpFrame();
        for (const auto& [words, buttons] : c.shown) EXPECT_EQ(buttonsBeside(drawn, words), buttons) << words;
    }
    Bindings::current() = Bindings::defaults();
}

TEST_F(HelpKeysTest, EnterClosesTheHelpOnAFreshPressAndOpensNothing) {
    ASSERT_TRUE(state.showHelp) << "the help is shown at start";
    frames(1);
    keys.press(GLFW_KEY_ENTER);
    frames(1);
    EXPECT_FALSE(state.showHelp) << "a fresh press of Enter leaves the help open";
    frames(2);
    keys.release(GLFW_KEY_ENTER);
    frames(1);
    keys.press(GLFW_KEY_ENTER);
    frames(2);
    EXPECT_FALSE(state.showHelp) << "Enter opened the help";
    EXPECT_FALSE(state.gameWon);
}

TEST(HelpAtStartTest, TheEnterThatStartedTheGameLeavesTheHelpOpen) {
    if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
    Game game;
    HeldKeys keys;
    ASSERT_TRUE(startToMenu(game, keys, 400, 300));
    Clock::set(0.0);
    ASSERT_TRUE(game.iterate());
    ASSERT_TRUE(game.startConfirmed);
    ASSERT_TRUE(state.showHelp);
    double clock = 0.0;
    auto frames = [&](int count) {
        for (int i = 0; i < count; ++i) {
            clock += FrameTime;
            Clock::set(clock);
            game.frame();
        }
    };
    // The player is slow to let go of the Enter that started the game.
    frames(5);
    EXPECT_TRUE(state.showHelp) << "the menu's Enter closed the help shown at start";
    keys.release(GLFW_KEY_ENTER);
    frames(1);
    EXPECT_TRUE(state.showHelp) << "letting go of the menu's Enter closed the help";
    keys.press(GLFW_KEY_ENTER);
    frames(1);
    EXPECT_FALSE(state.showHelp);
    game.shutDown();
}

}  // namespace
