// The same play at any frame rate: one script of held keys (drive, turn, a short tap of Space, land), played with
// frames of 1/20 to 1/144 s. The world keeps real time in fixed steps, and the keys act per step, so after the
// same world time the vehicle stands in the same place with the same heading, and the jump rises as high.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "base/GameState.h"
#include "base/HeldKeys.h"
#include "core/Game.h"
#include "core/GameStart.h"
#include "platform/Clock.h"
#include "scene/Player.h"
#include "support/TestSupport.h"

namespace {

/// Seconds of world time the script runs. Its key changes fall on whole seconds, where a frame of every rate
/// below begins, so that every rate holds each key for the same world steps.
constexpr double ScriptSeconds = 4.0;
constexpr long long ScriptSteps = 240;

/// The body after every world step, whatever the frame rate (a frame may take several steps or none): its highest
/// point since `highest` was last reset, and where it stands after the script's last step.
struct StepRecorder : public btActionInterface {
    const btRigidBody** body = nullptr;  ///< not owned: where the active vehicle's current body is kept
    long long steps = 0;
    float highest = -1e30f;
    btVector3 atLastStep{0, 0, 0};
    void updateAction(btCollisionWorld*, btScalar) override {
        const btVector3 at = (*body)->getWorldTransform().getOrigin();
        highest = std::max(highest, at.y());
        if (++steps == ScriptSteps) atLastStep = at;
    }
    void debugDraw(btIDebugDraw*) override {}
};

struct Outcome {
    btVector3 position;
    float heading = 0.0f;
    float jumpTop = 0.0f;  ///< above the height at the take-off
    long long steps = 0;   ///< world steps taken in the script's wall time       ///< world steps taken when the script's wall time was over
};

/// The keys the script holds in the frame that begins at `t` seconds into the script.
std::vector<int> scriptKeys(double t) {
    std::vector<int> keys;
    if (t < 1.0) keys.push_back(GLFW_KEY_W);
    if (t >= 1.0 && t < 2.0) keys.push_back(GLFW_KEY_A);
    // A tap: one frame at 20 frames a second, seven at 144.
    if (t >= 2.0 && t < 2.05) keys.push_back(GLFW_KEY_SPACE);
    return keys;
}

Outcome play(int framesPerSecond) {
    HeldKeys keys;
    Game game;
    Outcome outcome;
    if (!startToMenu(game, keys, 200, 150)) {
        ADD_FAILURE() << "start-up failed";
        return outcome;
    }
    passMenu(game, keys);
    state.showHelp = false;
    // Everything lands at the game's own pace first, so every row starts from the same world.
    double clock = 0.0;
    for (int i = 0; i < 120; ++i) {
        clock += 1.0 / 60.0;
        Clock::set(clock);
        game.frame();
    }

    Player* player = game.activePlayer();
    const btRigidBody* body = player->body;
    StepRecorder recorder;
    recorder.body = &body;
    game.world->addAction(&recorder);
    const float startHeight = player->body->getWorldTransform().getOrigin().y();
    const float startHeading = player->transform.turnAngle;
    float takeOff = startHeight;
    // Bullet's time accumulator is single precision: after the script's wall time the last step may still be a
    // hair away, so the frames go on (keys released) until the world has taken every step of the script.
    const int frames = static_cast<int>(std::lround(ScriptSeconds * framesPerSecond));
    for (int frame = 0; frame < frames || recorder.steps < ScriptSteps; ++frame) {
        if (frame > 2 * frames) break;
        const double t = static_cast<double>(frame) / framesPerSecond;
        keys.releaseAll();
        for (int key : scriptKeys(t)) keys.press(key);
        if (t < 2.0) {
            takeOff = player->body->getWorldTransform().getOrigin().y();
            recorder.highest = -1e30f;
        }
        clock = 2.0 + static_cast<double>(frame + 1) / framesPerSecond;
        Clock::set(clock);
        game.frame();
        body = game.activePlayer()->body;
        if (frame + 1 == frames) outcome.steps = recorder.steps;
    }
    game.world->removeAction(&recorder);
    outcome.position = recorder.atLastStep;
    outcome.heading = game.activePlayer()->transform.turnAngle - startHeading;
    outcome.jumpTop = recorder.highest - takeOff;
    game.shutDown();
    return outcome;
}

TEST(FrameRateTest, TheSameKeysGiveTheSameCourseAndJumpAtAnyFrameRate) {
    if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
    const Outcome reference = play(60);
    ASSERT_EQ(reference.steps, ScriptSteps) << "at 60 frames a second, one step a frame";
    ASSERT_GT(reference.jumpTop, 0.5f) << "the script's tap jumps";
    ASSERT_GT(reference.heading, 0.5f) << "the script turns";
    for (int framesPerSecond : {20, 30, 75, 144}) {
        SCOPED_TRACE(std::to_string(framesPerSecond) + " frames a second");
        const Outcome o = play(framesPerSecond);
        EXPECT_LE(std::llabs(o.steps - ScriptSteps), 1) << "the world kept real time";
        // Each key edge falls where a frame of every rate begins, but where a frame ends exactly on a step's end,
        // Bullet's single-precision time accumulator may count that step into the next frame: a key edge can
        // move by one step. One step more or less of W is 5/60 units a second of speed, carried over the rest
        // of the script's 4 s: under 0.15 units here, which one step of the course at 30 frames a second with
        // pushes scaled by the frame time (twice as hard) is well beyond.
        EXPECT_LT((o.position - reference.position).length(), 0.15f)
            << "at (" << o.position.x() << ", " << o.position.z() << "), at 60: (" << reference.position.x() << ", "
            << reference.position.z() << ")";
        EXPECT_NEAR(o.heading, reference.heading, 1e-3f);
        EXPECT_NEAR(o.jumpTop, reference.jumpTop, 0.01f * reference.jumpTop);
    }
}

}  // namespace
