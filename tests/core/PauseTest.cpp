// The player's pause: P, the gamepad's Start and a lost focus freeze play; the world, the run clock, the
// animations and the particles stand still however much real time passes, and play goes on without catching up.
#include <algorithm>
#include <string>
#include <vector>

#include "audio/Audio.h"
#include "base/FakePad.h"
#include "core/GameFixture.h"
#include "platform/Keys.h"
#include "platform/Window.h"
#include "view/Display.h"

namespace {

class PauseTest : public GameFixture {
protected:
    /// Main-loop iterations, as the game runs them, `seconds` of the game's clock apart.
    void iterations(int count, double seconds = FrameTime) {
        for (int i = 0; i < count; ++i) {
            clock += seconds;
            Clock::set(clock);
            game.iterate();
        }
    }
    /// P pressed for one iteration and let go.
    void tapP() {
        keys.press(key::P);
        iterations(1);
        keys.release(key::P);
    }
    GLFWwindow* window() { return game.display->window.nativeHandle(); }
    static bool saysPaused(const std::vector<OnScreenText::DrawnLine>& lines) {
        return std::any_of(lines.begin(), lines.end(),
                           [](const OnScreenText::DrawnLine& line) { return line.text == "Paused"; });
    }
};

/// Another window of the same X display, which takes the focus from the game's as a player's other program would
/// (no window manager here: the focus goes where it is set). Each move waits until the X server has made it, so
/// the game's next look at its events finds it done.
struct OtherWindow {
    static GLFWwindow*& handle() {
        static GLFWwindow* window = nullptr;
        return window;
    }
    static void waitForFocus(GLFWwindow* window, bool focused) {
        for (int i = 0; i < 200 && (glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE) != focused; ++i)
            glfwWaitEventsTimeout(0.01);
        ASSERT_EQ(glfwGetWindowAttrib(window, GLFW_FOCUSED) == GLFW_TRUE, focused);
    }
    static void takeFocus(HeldKeys&, GLFWwindow* game) {
        // A hidden test context made earlier in the process leaves its hint behind: the game's window may have
        // opened unmapped, and only a shown window can have the focus.
        glfwShowWindow(game);
        glfwFocusWindow(game);
        waitForFocus(game, true);
        glfwDefaultWindowHints();
        glfwWindowHint(GLFW_CLIENT_API, GLFW_NO_API);
        handle() = glfwCreateWindow(64, 64, "another program", nullptr, nullptr);
        glfwDefaultWindowHints();
        glfwFocusWindow(handle());
        waitForFocus(game, false);
    }
    static void giveBack(HeldKeys&, GLFWwindow* game) {
        glfwFocusWindow(game);
        waitForFocus(game, true);
        glfwDestroyWindow(handle());
        handle() = nullptr;
    }
};

/// Everything a paused game must hold still.
struct Frozen {
    btTransform body, drawn;
    long long clockSteps, worldSteps;
    double animationClock;
    float burstTimer;

    static Frozen of(const Game& game) {
        const Player* player = game.activePlayer();
        Frozen f;
        f.body = player->body->getWorldTransform();
        player->body->getMotionState()->getWorldTransform(f.drawn);
        f.clockSteps = game.trial.run.clock.steps;
        f.worldSteps = state.worldSteps;
        f.animationClock = state.animationClock;
        f.burstTimer = state.particleBurstTimer;
        return f;
    }
};

TEST_F(PauseTest, PausedTheWorldClockAnimationsAndMusicStandStillAndPlayGoesOnWithoutCatchingUp) {
    // Driving: the vehicle moves, the run clock runs, the animated screen plays; a collected note sparkles.
    keys.press(key::W);
    const double animationBefore = state.animationClock;
    iterations(20);
    placeAtPlayer(notesOfKind(GoodNote).front());
    iterations(1);
    ASSERT_TRUE(game.trial.run.clock.running());
    ASSERT_NE(state.animationClock, animationBefore) << "the test needs an animation that plays";
    ASSERT_TRUE(state.particleBurstActive && state.particleBurstTimer > 0.0f) << "the test needs a burst running";
    ASSERT_TRUE(state.musicChannel && state.musicChannel->isPlaying());
    ASSERT_FALSE(state.musicChannel->isPaused());

    // The world as the last frame of play left it: the iteration that pauses draws it and steps nothing.
    const Frozen paused = Frozen::of(game);
    std::vector<OnScreenText::DrawnLine> drawn;
    game.text.drawnLines = &drawn;
    tapP();
    ASSERT_EQ(game.phase, Game::Phase::Paused);
    EXPECT_TRUE(state.musicChannel->isPaused());
    EXPECT_TRUE(saysPaused(drawn)) << "the frozen picture says it is paused";

    // Whole seconds of real time, W still held; the frozen picture is drawn again only when the window lost it,
    // with its line.
    static int framesShown;
    framesShown = 0;
    game.phaseDone = [](const char* phase) { framesShown += std::string(phase) == "swap"; };
    drawn.clear();
    iterations(2, 1.0);
    EXPECT_EQ(framesShown, 0);
    EXPECT_TRUE(drawn.empty());
    Window::refreshCallback(window());
    iterations(2, 1.0);
    EXPECT_EQ(framesShown, 1);
    EXPECT_TRUE(saysPaused(drawn));
    game.phaseDone = nullptr;
    EXPECT_EQ(game.phase, Game::Phase::Paused);
    const Frozen later = Frozen::of(game);
    EXPECT_EQ(later.body, paused.body);
    EXPECT_EQ(later.drawn, paused.drawn);
    EXPECT_EQ(later.clockSteps, paused.clockSteps);
    EXPECT_EQ(later.worldSteps, paused.worldSteps);
    EXPECT_EQ(later.animationClock, paused.animationClock);
    EXPECT_EQ(later.burstTimer, paused.burstTimer);
    EXPECT_TRUE(state.musicChannel->isPaused());

    tapP();
    EXPECT_EQ(game.phase, Game::Phase::Play);
    EXPECT_FALSE(state.musicChannel->isPaused());
    // One frame's time after the resume gives one step, not the paused seconds caught up.
    drawn.clear();
    iterations(1);
    game.text.drawnLines = nullptr;
    EXPECT_EQ(state.worldSteps - paused.worldSteps, 1);
    EXPECT_EQ(game.trial.run.clock.steps - paused.clockSteps, 1);
    EXPECT_NEAR(state.deltaTime, FrameTime, 1e-9);
    EXPECT_FALSE(saysPaused(drawn));
}

// What pauses play, and that letting go of it (the key released, the focus back) does not play on: only P does.
TEST_F(PauseTest, PFocusLossAndStartPausePlayButNotTheGameWonScreen) {
    struct Trigger {
        const char* what;
        void (*begin)(HeldKeys& keys, GLFWwindow* window);
        void (*end)(HeldKeys& keys, GLFWwindow* window);
    };
    const Trigger triggers[] = {
        {"P", [](HeldKeys& k, GLFWwindow*) { k.press(key::P); }, [](HeldKeys& k, GLFWwindow*) { k.release(key::P); }},
        {"the gamepad's Start", [](HeldKeys&, GLFWwindow*) { FakePad::pad().buttons[pad::Start] = true; },
         [](HeldKeys&, GLFWwindow*) { FakePad::pad().buttons[pad::Start] = false; }},
        {"a lost focus", OtherWindow::takeFocus, OtherWindow::giveBack},
    };
    FakePad gamepad;

    for (const Trigger& trigger : triggers) {
        SCOPED_TRACE(trigger.what);
        ASSERT_EQ(game.phase, Game::Phase::Play);
        trigger.begin(keys, window());
        // The first iteration's frame takes in the window's events, the next one acts on them.
        iterations(2);
        EXPECT_EQ(game.phase, Game::Phase::Paused);
        trigger.end(keys, window());
        iterations(2);
        EXPECT_EQ(game.phase, Game::Phase::Paused) << "played on without P";
        tapP();
        EXPECT_EQ(game.phase, Game::Phase::Play);
        iterations(1);
    }

    // The game-won screen has nothing to pause, and Start there is Enter's: it plays again, so the screen is
    // put back for each trigger.
    for (const Trigger& trigger : triggers) {
        SCOPED_TRACE(std::string(trigger.what) + " on the game-won screen");
        state.gameWon = true;
        trigger.begin(keys, window());
        iterations(2);
        EXPECT_EQ(game.phase, Game::Phase::Play);
        trigger.end(keys, window());
        iterations(2);
    }
    state.gameWon = false;

    // The focus taken and given back before the game looks is a flicker, not a player who turned away.
    OtherWindow::takeFocus(keys, window());
    OtherWindow::giveBack(keys, window());
    iterations(2);
    EXPECT_EQ(game.phase, Game::Phase::Play);

    // The autopilot's game plays on whatever has the focus.
    game.pauseOnFocusLoss = false;
    OtherWindow::takeFocus(keys, window());
    iterations(2);
    EXPECT_EQ(game.phase, Game::Phase::Play);
    OtherWindow::giveBack(keys, window());
}

// A pause during the bad-note second keeps what is left of it for after: the penalty stays one second of frozen
// play, and the frame after it steps one frame's time.
TEST_F(PauseTest, APauseInTheBadNoteSecondKeepsTheRestOfItForAfter) {
    placeAtPlayer(notesOfKind(BadNote).front());
    frames(1);
    ASSERT_EQ(game.phase, Game::Phase::BadNotePause);
    iterations(1, 0.25);
    const double left = game.badNotePauseLeft();
    ASSERT_NEAR(left, 0.75, 1e-9);
    const long long steps = state.worldSteps;

    keys.press(key::P);
    iterations(1, 0.0);
    keys.release(key::P);
    ASSERT_EQ(game.phase, Game::Phase::Paused);
    EXPECT_EQ(game.badNotePauseLeft(), 0.0) << "the bad-note pause is not running any more";
    iterations(3, 2.0);

    keys.press(key::P);
    iterations(1, 0.0);
    keys.release(key::P);
    ASSERT_EQ(game.phase, Game::Phase::BadNotePause);
    EXPECT_NEAR(game.badNotePauseLeft(), left, 1e-9);

    iterations(1, left + FrameTime);
    EXPECT_EQ(game.phase, Game::Phase::Play);
    EXPECT_NEAR(state.deltaTime, FrameTime, 1e-9);
    EXPECT_EQ(state.worldSteps - steps, 1);
}

// Start confirms the menu as Enter does; held on into play, it must not pause the run it just began.
TEST(PauseStartTest, StartHeldFromTheMenuDoesNotPauseTheRunItBegan) {
    if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
    HeldKeys keys;
    FakePad gamepad;
    Game game;
    ASSERT_TRUE(startToMenu(game, keys, 400, 300));
    keys.release(key::Enter);
    FakePad::pad().buttons[pad::Start] = true;
    ASSERT_TRUE(passMenu(game, keys));
    ASSERT_EQ(game.phase, Game::Phase::Play);

    double clock = 0.0;
    auto iterate = [&](int count) {
        for (int i = 0; i < count; ++i) {
            clock += FrameTime;
            Clock::set(clock);
            game.iterate();
        }
    };
    iterate(3);
    EXPECT_EQ(game.phase, Game::Phase::Play);
    FakePad::pad().buttons[pad::Start] = false;
    iterate(1);
    EXPECT_EQ(game.phase, Game::Phase::Play);
    // A fresh press does.
    FakePad::pad().buttons[pad::Start] = true;
    iterate(1);
    EXPECT_EQ(game.phase, Game::Phase::Paused);
    game.shutDown();
}

}  // namespace
