// The options screen in the running game, driven by keys through the input snapshot: every option changed there
// is in play at once and found back by the next start, a key bound there drives and shows in the help, Esc and
// F1 stay where they are, and Back returns to the menu or the pause it was opened from.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "base/Bindings.h"
#include "base/FakePointer.h"
#include "base/GameState.h"
#include "base/HeldKeys.h"
#include "base/Settings.h"
#include "core/Game.h"
#include "core/GameStart.h"
#include "platform/Clock.h"
#include "scene/Player.h"
#include "support/TestSupport.h"
#include "view/Display.h"

namespace {

constexpr double FrameTime = 1.0 / 60.0;

class OptionsGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
        folder = testsupport::scratchDir();
        game = std::make_unique<Game>();
    }
    void TearDown() override {
        if (game && game->world) game->shutDown();
        game.reset();
        Bindings::current() = Bindings::defaults();
        audio::setVolume(audio::MUSIC, audio::MAX_VOLUME);
        audio::setVolume(audio::EFFECTS, audio::MAX_VOLUME);
    }
    /// Start-up with the folder as the player's, up to the menu, nothing held.
    void startToTheMenu() {
        game->trial.dataFolder = folder;
        ASSERT_TRUE(startToMenu(*game, keys, 400, 300));
        keys.releaseAll();
        ASSERT_EQ(game->phase, Game::Phase::Menu);
    }
    bool iteration() {
        clock += FrameTime;
        Clock::set(clock);
        return game->iterate();
    }
    /// A key held for one iteration and let go for the next.
    void press(int key) {
        keys.press(key);
        iteration();
        keys.release(key);
        iteration();
    }
    void press(int key, int times) {
        for (int i = 0; i < times; ++i) press(key);
    }
    /// From the menu, through the options' keys page, the action `downs` lines below the first bound to `key`,
    /// which no other action holds.
    void bindFreeKeyFromTheMenu(int downs, int key) {
        press(GLFW_KEY_O);
        ASSERT_TRUE(game->optionsOpen());
        press(GLFW_KEY_DOWN, 9);
        press(GLFW_KEY_ENTER);
        press(GLFW_KEY_DOWN, downs);
        press(GLFW_KEY_ENTER);
        press(key);
        // Out through the Back lines, the last Enter held on: the menu waits for it to be let go.
        press(GLFW_KEY_UP);
        press(GLFW_KEY_ENTER);
        press(GLFW_KEY_DOWN);
        keys.press(GLFW_KEY_ENTER);
        for (int i = 0; i < 3; ++i) iteration();
        keys.release(GLFW_KEY_ENTER);
        ASSERT_FALSE(game->optionsOpen());
    }
    void frames(int count) {
        for (int i = 0; i < count; ++i) {
            clock += FrameTime;
            Clock::set(clock);
            game->frame();
        }
    }
    btVector3 position() { return game->activePlayer()->body->getWorldTransform().getOrigin(); }
    bool drivesWith(int key) {
        frames(60);
        const btVector3 before = position();
        keys.press(key);
        frames(30);
        keys.release(key);
        return (position() - before).length() > 0.2f;
    }

    std::string folder;
    HeldKeys keys;
    std::unique_ptr<Game> game;
    double clock = 0.0;
};

TEST_F(OptionsGameTest, EveryOptionChangedOnTheScreenIsInPlayAtOnceAndFoundBackByTheNextStart) {
    startToTheMenu();
    press(GLFW_KEY_O);
    ASSERT_TRUE(game->optionsOpen());
    press(GLFW_KEY_LEFT, 2);  // music 80
    EXPECT_EQ(audio::volume(audio::MUSIC), 80) << "heard at once";
    press(GLFW_KEY_DOWN);
    press(GLFW_KEY_LEFT, 5);  // effects 50
    EXPECT_EQ(audio::volume(audio::EFFECTS), 50);
    press(GLFW_KEY_DOWN);
    press(GLFW_KEY_RIGHT);  // sensitivity 1.25
    press(GLFW_KEY_DOWN);
    press(GLFW_KEY_RIGHT);  // invert look
    press(GLFW_KEY_DOWN);
    press(GLFW_KEY_RIGHT);  // render scale 100 %
    press(GLFW_KEY_DOWN);
    press(GLFW_KEY_RIGHT);  // camera behind
    press(GLFW_KEY_DOWN);
    press(GLFW_KEY_ENTER);  // no help at start
    press(GLFW_KEY_DOWN);
    press(GLFW_KEY_RIGHT);  // frame rate
    EXPECT_TRUE(state.showFps);
    press(GLFW_KEY_DOWN);
    press(GLFW_KEY_RIGHT);  // no ghost
    press(GLFW_KEY_DOWN);
    press(GLFW_KEY_ENTER);  // the keys page

    // Jump takes W, which drives forward: confirmed, the two swap.
    press(GLFW_KEY_DOWN, 4);
    press(GLFW_KEY_ENTER);
    press(GLFW_KEY_W);
    EXPECT_EQ(Bindings::current().of(Action::Jump).keys, std::vector<int>{GLFW_KEY_SPACE}) << "asked first";
    press(GLFW_KEY_ENTER);
    EXPECT_EQ(Bindings::current().of(Action::Jump).keys, std::vector<int>{GLFW_KEY_W});
    EXPECT_EQ(Bindings::current().of(Action::DriveForward).keys, std::vector<int>{GLFW_KEY_SPACE});
    // Every binding back to the game's, then Drive back on the Down arrow.
    press(GLFW_KEY_UP, 6);
    press(GLFW_KEY_ENTER);
    EXPECT_TRUE(Bindings::current() == Bindings::defaults());
    press(GLFW_KEY_UP, 20);
    press(GLFW_KEY_DOWN);
    press(GLFW_KEY_ENTER);
    press(GLFW_KEY_DOWN);
    EXPECT_EQ(Bindings::current().of(Action::DriveBack).keys, std::vector<int>{GLFW_KEY_DOWN});

    press(GLFW_KEY_ESCAPE);
    press(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(game->optionsOpen());
    EXPECT_EQ(game->phase, Game::Phase::Menu);
    ASSERT_FALSE(game->display->window.shouldClose()) << "the Esc that left the options does not quit";

    game->shutDown();
    game = std::make_unique<Game>();
    startToTheMenu();
    const Settings& found = game->settings;
    EXPECT_EQ(found.musicVolume, 80);
    EXPECT_EQ(found.effectsVolume, 50);
    EXPECT_FLOAT_EQ(found.lookSensitivity, 1.25f);
    EXPECT_TRUE(found.invertLook);
    EXPECT_EQ(found.renderScale, Settings::Scale100);
    EXPECT_EQ(found.camera, Settings::CameraBehind);
    EXPECT_FALSE(found.showHelpAtStart);
    EXPECT_FALSE(state.showHelp);
    EXPECT_TRUE(found.showFps);
    EXPECT_TRUE(state.showFps);
    EXPECT_FALSE(found.showGhost);
    EXPECT_EQ(audio::volume(audio::MUSIC), 80);
    EXPECT_EQ(audio::volume(audio::EFFECTS), 50);
    Bindings expected = Bindings::defaults();
    expected.bindKey(Action::DriveBack, GLFW_KEY_DOWN);
    EXPECT_TRUE(found.bindings == expected);
    EXPECT_TRUE(Bindings::current() == expected);
}

TEST_F(OptionsGameTest, AKeyBoundOnTheScreenDrivesAndTheHelpShowsIt) {
    startToTheMenu();
    bindFreeKeyFromTheMenu(0, GLFW_KEY_UP);
    iteration();
    ASSERT_EQ(game->phase, Game::Phase::Menu) << "the Enter that chose Back in the options does not start";
    keys.press(GLFW_KEY_ENTER);
    iteration();
    keys.release(GLFW_KEY_ENTER);
    ASSERT_EQ(game->phase, Game::Phase::Play);

    std::vector<OnScreenText::DrawnLine> drawn;
    game->text.drawnLines = &drawn;
    frames(1);
    game->text.drawnLines = nullptr;
    ASSERT_TRUE(state.showHelp);
    EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(),
                            [](const OnScreenText::DrawnLine& line) { return line.text == "Up / S"; }))
        << "the help lists the new key";
    press(GLFW_KEY_F1);
    EXPECT_TRUE(drivesWith(GLFW_KEY_UP));
    EXPECT_FALSE(drivesWith(GLFW_KEY_W));
}

TEST_F(OptionsGameTest, EscAndF1StayWithQuitAndHelpAndEscLeavesTheOptionsWithoutQuitting) {
    startToTheMenu();
    press(GLFW_KEY_O);
    press(GLFW_KEY_DOWN, 9);
    press(GLFW_KEY_ENTER);
    press(GLFW_KEY_UP, 3);  // Quit
    press(GLFW_KEY_ENTER);
    press(GLFW_KEY_A);
    press(GLFW_KEY_UP, 10);  // Help
    press(GLFW_KEY_ENTER);
    press(GLFW_KEY_A);
    press(GLFW_KEY_UP, 5);  // Jump
    for (int fixed : {GLFW_KEY_ESCAPE, GLFW_KEY_F1}) {
        press(GLFW_KEY_ENTER);
        press(fixed);
        EXPECT_TRUE(game->optionsOpen());
        EXPECT_FALSE(game->display->window.shouldClose());
    }
    EXPECT_TRUE(Bindings::current() == Bindings::defaults());
    EXPECT_TRUE(game->settings.bindings == Bindings::defaults());

    // Held past the options' Back, Esc does not quit; pressed again on the menu, it does.
    keys.press(GLFW_KEY_ESCAPE);
    iteration();
    keys.release(GLFW_KEY_ESCAPE);
    iteration();
    keys.press(GLFW_KEY_ESCAPE);
    for (int i = 0; i < 3; ++i) iteration();
    EXPECT_FALSE(game->optionsOpen());
    EXPECT_EQ(game->phase, Game::Phase::Menu);
    EXPECT_FALSE(game->display->window.shouldClose());
    keys.release(GLFW_KEY_ESCAPE);
    iteration();
    keys.press(GLFW_KEY_ESCAPE);
    iteration();
    EXPECT_TRUE(game->display->window.shouldClose());
}

TEST_F(OptionsGameTest, OpenedFromThePauseItChangesAtOnceAndBackReturnsToThePause) {
    startToTheMenu();
    keys.press(GLFW_KEY_ENTER);
    iteration();
    keys.release(GLFW_KEY_ENTER);
    for (int i = 0; i < 30; ++i) iteration();
    press(GLFW_KEY_P);
    ASSERT_EQ(game->phase, Game::Phase::Paused);
    press(GLFW_KEY_O);
    ASSERT_TRUE(game->optionsOpen());
    press(GLFW_KEY_LEFT);
    EXPECT_EQ(audio::volume(audio::MUSIC), 90);
    game->trial.finishWrites();
    EXPECT_EQ(Settings::load(folder, false).musicVolume, 90) << "written while the pause lasts";
    press(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(game->optionsOpen());
    EXPECT_EQ(game->phase, Game::Phase::Paused);
    EXPECT_FALSE(game->display->window.shouldClose());
    press(GLFW_KEY_P);
    EXPECT_EQ(game->phase, Game::Phase::Play);
}

TEST_F(OptionsGameTest, AClickOnThePausesOptionsLineOpensThemAndPlayHoldsThePointerAgainOnResume) {
    startToTheMenu();
    keys.press(GLFW_KEY_ENTER);
    iteration();
    keys.release(GLFW_KEY_ENTER);
    for (int i = 0; i < 30; ++i) iteration();
    GLFWwindow* window = game->display->window.nativeHandle();
    ASSERT_EQ(game->phase, Game::Phase::Play);
    EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_DISABLED) << "play holds the pointer";
    press(GLFW_KEY_P);
    ASSERT_EQ(game->phase, Game::Phase::Paused);
    EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_NORMAL) << "the pause frees it for its line";

    FakePointer pointer;
    const auto click = [&](float x, float y) {
        FakePointer::pointer() = PointerState{x, y, true};
        iteration();
        FakePointer::pointer().down = false;
        iteration();
    };
    // "O: Options" stands under "Paused", in the top tenth or so of the picture.
    click(0.5f, 0.12f);
    EXPECT_TRUE(game->optionsOpen()) << "a click on the pause's options line";
    press(GLFW_KEY_ESCAPE);
    ASSERT_FALSE(game->optionsOpen());
    click(0.5f, 0.5f);
    EXPECT_FALSE(game->optionsOpen()) << "a click elsewhere in the pause";
    EXPECT_EQ(game->phase, Game::Phase::Paused);

    press(GLFW_KEY_P);
    ASSERT_EQ(game->phase, Game::Phase::Play);
    EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_DISABLED) << "resumed, play holds it again";
}

}  // namespace
