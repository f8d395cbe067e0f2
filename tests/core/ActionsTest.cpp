// The game played through its actions: one input snapshot an iteration, a rebound key, the quit action, and the
// touch screen's own ways (a phone turned upright waits, a tap plays on).
#include "GameFixture.h"

#include "base/Bindings.h"
#include "base/FakePad.h"
#include "base/FakeTouch.h"
#include "base/FrameInput.h"
#include "base/QuitSignal.h"

#include <csignal>

namespace {

class ActionsTest : public GameFixture {
protected:
    void TearDown() override {
        Bindings::current() = Bindings::defaults();
        GameFixture::TearDown();
    }
    /// Loop iterations, as the platform's loop runs them, on the fixed frame time.
    void iterations(int count) {
        for (int i = 0; i < count; ++i) {
            clock += FrameTime;
            Clock::set(clock);
            game.iterate();
        }
    }
    btVector3 position() { return game.activePlayer()->body->getWorldTransform().getOrigin(); }
};

TEST_F(ActionsTest, DriveForwardReboundToAnotherKeyDrivesWithItAndNoLongerWithW) {
    Bindings::current().bindKey(Action::DriveForward, GLFW_KEY_UP);
    const btVector3 start = position();
    keys.press(GLFW_KEY_W);
    frames(30);
    keys.releaseAll();
    EXPECT_LT((position() - start).length(), 0.01f) << "W still drives";

    keys.press(GLFW_KEY_UP);
    frames(30);
    keys.releaseAll();
    EXPECT_GT((position() - start).length(), 0.2f) << "the new key does not drive";
}

TEST_F(ActionsTest, EachIterationReadsTheGamepadOnce) {
    FakePad fake;
    static int reads = 0;
    gamepadReader = [](PadState* out) {
        ++reads;
        *out = FakePad::pad();
        return true;
    };
    // Driving, with several world steps a frame: every step and every rule reads the one snapshot.
    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -1.0f;
    reads = 0;
    for (int i = 0; i < 10; ++i) {
        clock += 3 * FrameTime;
        Clock::set(clock);
        game.iterate();
    }
    EXPECT_EQ(reads, 10);
    reads = 0;
    frames(5);
    EXPECT_EQ(reads, 5);
}

TEST_F(ActionsTest, TheQuitActionEndsTheGameFromItsBindingOnly) {
    Bindings::current().bindKey(Action::Quit, GLFW_KEY_Q);
    keys.press(GLFW_KEY_ESCAPE);
    iterations(3);
    keys.releaseAll();
    EXPECT_EQ(game.phase, Game::Phase::Play) << "Escape quit after the quit action moved to Q";

    Bindings::current() = Bindings::defaults();
    keys.press(GLFW_KEY_ESCAPE);
    EXPECT_FALSE(game.iterate());
    keys.releaseAll();
    EXPECT_EQ(game.phase, Game::Phase::Over);
    EXPECT_EQ(game.exitStatus, 0);
}

// `timeout` or Ctrl+C in play or in the player's pause: the next iteration ends the game as its close button would.
TEST_F(ActionsTest, AQuitSignalEndsPlayAndThePauseAtTheNextIteration) {
    installQuitSignalHandlers();
    for (bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "in play");
        if (paused) {
            // A fresh game for the second case: the first one has ended.
            game.shutDown();
            state.reset();
            ASSERT_TRUE(startToMenu(game, keys, 400, 300));
            ASSERT_TRUE(passMenu(game, keys));
            keys.press(GLFW_KEY_P);
            iterations(1);
            keys.releaseAll();
            ASSERT_EQ(game.phase, Game::Phase::Paused);
        }
        std::raise(SIGTERM);
        EXPECT_FALSE(game.iterate());
        EXPECT_EQ(game.phase, Game::Phase::Over);
        EXPECT_EQ(game.exitStatus, 0);
        clearQuitSignal();
    }
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

TEST_F(ActionsTest, UprightThePlayWaitsAndTurnedBackItGoesOnButAPlayersPauseWaitsForATap) {
    FakeTouch touch;
    FakeTouch::fingers().portrait = true;
    iterations(2);
    EXPECT_EQ(game.phase, Game::Phase::Paused);
    const btVector3 frozen = position();
    FakeTouch::fingers().tapped = true;
    iterations(1);
    EXPECT_EQ(game.phase, Game::Phase::Paused) << "a tap played on while the screen stood upright";
    FakeTouch::fingers().tapped = false;
    FakeTouch::fingers().portrait = false;
    iterations(1);
    EXPECT_EQ(game.phase, Game::Phase::Play) << "turned back, the run did not go on";
    EXPECT_EQ(position(), frozen);

    // The pause button, then a turn and back: the player's own pause stays until a tap.
    FakeTouch::fingers().pause = true;
    iterations(1);
    FakeTouch::reset();
    ASSERT_EQ(game.phase, Game::Phase::Paused);
    FakeTouch::fingers().portrait = true;
    iterations(2);
    FakeTouch::fingers().portrait = false;
    iterations(2);
    EXPECT_EQ(game.phase, Game::Phase::Paused) << "turning the screen ended the player's pause";
    FakeTouch::fingers().tapped = true;
    iterations(1);
    EXPECT_EQ(game.phase, Game::Phase::Play) << "a tap does not resume";

    // Upright first, then the pause button while still upright: the player's pause, which turning back keeps.
    FakeTouch::reset();
    FakeTouch::fingers().portrait = true;
    iterations(2);
    ASSERT_EQ(game.phase, Game::Phase::Paused);
    FakeTouch::fingers().pause = true;
    iterations(1);
    FakeTouch::fingers().pause = false;
    FakeTouch::fingers().portrait = false;
    iterations(2);
    EXPECT_EQ(game.phase, Game::Phase::Paused) << "the pause pressed while upright ended on turning back";
    FakeTouch::fingers().tapped = true;
    iterations(1);
    ASSERT_EQ(game.phase, Game::Phase::Play);

    // The pause button and the turn in the same frame: the player asked, so turning back keeps the pause.
    FakeTouch::reset();
    FakeTouch::fingers().pause = true;
    FakeTouch::fingers().portrait = true;
    iterations(1);
    ASSERT_EQ(game.phase, Game::Phase::Paused);
    FakeTouch::reset();
    iterations(2);
    EXPECT_EQ(game.phase, Game::Phase::Paused) << "a pause asked in the turn's frame ended on turning back";
}

}  // namespace
