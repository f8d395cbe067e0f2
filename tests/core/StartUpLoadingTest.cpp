// Start-up as a player's game runs it: a step per loop iteration, the menu shown as soon as its own art is in and
// the rest built behind it, Enter during loading honoured once the rock room is ready.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include <string>
#include <vector>

#include "base/GameState.h"
#include "base/HeldKeys.h"
#include "core/GameStart.h"
#include "core/Game.h"
#include "levels/Classicroom.h"
#include "levels/Rockroom.h"
#include "platform/Clock.h"
#include "scene/ObjectInfo.h"
#include "support/TestSupport.h"

namespace {

/// Iterations a start-up may take at most: far more than it has steps and files.
constexpr int IterationLimit = 400;

class StartUpLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
        state.reset();
        Clock::set(0.0);
        game.text.drawnLines = &lines;
    }
    void TearDown() override {
        game.text.drawnLines = nullptr;
        if (game.world) game.shutDown();
    }

    /// The command line of a small window, as GameStart.h gives it.
    int begin() {
        return withWindowCommandLine(400, 300, [this](int argc, char** argv) { return game.beginStartUp(argc, argv); });
    }
    /// Iterations until the menu shows (the phase leaves Loading); false when it never does.
    bool iterateToMenu() {
        for (int i = 0; i < IterationLimit && game.phase == Game::Phase::Loading; ++i)
            if (!game.iterate()) return false;
        return game.phase == Game::Phase::Menu;
    }
    /// One iteration, with what it wrote: the lines drawn over the menu.
    bool iterate() {
        lines.clear();
        return game.iterate();
    }
    bool wrote(const std::string& start) const {
        for (const OnScreenText::DrawnLine& line : lines)
            if (line.text.rfind(start, 0) == 0) return true;
        return false;
    }

    /// Every body in the physics world, in the world's order: its kind and where it stands.
    struct Body {
        int kind;
        btVector3 origin;
    };
    static std::vector<Body> bodies(const Game& of) {
        std::vector<Body> all;
        const btCollisionObjectArray& objects = of.world->getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i) {
            const ObjectInfo* info = static_cast<const ObjectInfo*>(objects[i]->getUserPointer());
            all.push_back({info ? info->kind : -1, objects[i]->getWorldTransform().getOrigin()});
        }
        return all;
    }

    HeldKeys keys;
    Game game;
    std::vector<OnScreenText::DrawnLine> lines;
};

TEST_F(StartUpLoadingTest, MenuShowsBeforeTheRoomsAndSaysHowFarLoadingHasCome) {
    ASSERT_EQ(begin(), -1);
    ASSERT_TRUE(iterateToMenu());
    EXPECT_FALSE(game.readyToPlay()) << "the rooms were built before the menu showed";
    EXPECT_EQ(game.rockRoom, nullptr);
    ASSERT_TRUE(iterate());
    EXPECT_TRUE(wrote("Loading: ")) << "the menu does not say it is still loading";
    EXPECT_FALSE(wrote("Starting as soon as"));
    // Centred, its left end within this small window: the line is made smaller rather than cut off.
    for (const OnScreenText::DrawnLine& line : lines)
        if (line.text.rfind("Loading: ", 0) == 0) {
            EXPECT_GE(line.x, -1.0f) << line.text;
        }
    // Without Enter the menu waits, through the end of loading and past it, and no longer says it is loading.
    for (int i = 0; i < IterationLimit && !game.loadingDone(); ++i) ASSERT_TRUE(iterate());
    ASSERT_TRUE(game.loadingDone());
    ASSERT_TRUE(iterate());
    EXPECT_EQ(game.phase, Game::Phase::Menu);
    EXPECT_FALSE(game.startConfirmed);
    EXPECT_FALSE(wrote("Loading: "));
}

TEST_F(StartUpLoadingTest, EnterDuringLoadingStartsPlayOnceTheRockRoomIsReadyAndNotBefore) {
    ASSERT_EQ(begin(), -1);
    ASSERT_TRUE(iterateToMenu());
    // A press during loading, released again long before the rock room is ready.
    keys.press(GLFW_KEY_ENTER);
    ASSERT_TRUE(iterate());
    keys.release(GLFW_KEY_ENTER);
    ASSERT_FALSE(game.readyToPlay());
    EXPECT_EQ(game.phase, Game::Phase::Menu);
    int waited = 0;
    while (!game.readyToPlay() && waited < IterationLimit) {
        ASSERT_TRUE(iterate());
        ++waited;
        if (game.readyToPlay()) break;
        ASSERT_EQ(game.phase, Game::Phase::Menu) << "play began before the rock room was ready";
        ASSERT_FALSE(game.startConfirmed);
        ASSERT_TRUE(wrote("Starting as soon as the stage is ready")) << "after " << waited << " iterations";
    }
    ASSERT_TRUE(game.readyToPlay());
    EXPECT_GT(waited, 1);
    // The iteration that made the rock room ready began play.
    EXPECT_EQ(game.phase, Game::Phase::Play);
    EXPECT_TRUE(game.startConfirmed);
    EXPECT_EQ(game.currentRoom, static_cast<Room*>(game.rockRoom));
}

TEST_F(StartUpLoadingTest, StepByStepBuildsTheSameWorldAsAllAtOnce) {
    std::vector<Body> atOnce;
    {
        Game first;
        const auto start = [&first](int argc, char** argv) { return first.startUp(argc, argv); };
        ASSERT_EQ(withWindowCommandLine(400, 300, start), -1);
        atOnce = bodies(first);
        first.shutDown();
    }
    state.reset();
    Clock::set(0.0);
    ASSERT_EQ(begin(), -1);
    for (int i = 0; i < IterationLimit && !game.loadingDone(); ++i) ASSERT_TRUE(iterate());
    ASSERT_TRUE(game.loadingDone());
    const std::vector<Body> stepwise = bodies(game);
    ASSERT_EQ(stepwise.size(), atOnce.size());
    ASSERT_GT(atOnce.size(), 20u);
    for (std::size_t i = 0; i < atOnce.size(); ++i) {
        EXPECT_EQ(stepwise[i].kind, atOnce[i].kind) << "body " << i;
        EXPECT_EQ(stepwise[i].origin, atOnce[i].origin) << "body " << i;
    }
}

TEST_F(StartUpLoadingTest, TheLoadingLineCountsUpAndNeverReachesTheEndBeforeTheRockRoomIsReady) {
    ASSERT_EQ(begin(), -1);
    ASSERT_TRUE(iterateToMenu());
    int last = -1;
    for (int i = 0; i < IterationLimit && !game.readyToPlay(); ++i) {
        ASSERT_TRUE(iterate());
        for (const OnScreenText::DrawnLine& line : lines) {
            if (line.text.rfind("Loading: ", 0) != 0) continue;
            const std::size_t end = line.text.rfind(" %");
            ASSERT_NE(end, std::string::npos) << line.text;
            const int percent = std::stoi(line.text.substr(line.text.rfind(' ', end - 1) + 1));
            EXPECT_GE(percent, last) << line.text;
            // The line shows only while the rock room is not ready: it has not all loaded yet.
            EXPECT_LT(percent, 100) << line.text;
            last = percent;
        }
    }
    EXPECT_GE(last, 0) << "no loading line was shown";
}

TEST_F(StartUpLoadingTest, AfterAnEarlyStartTheClassicalHallLoadsBetweenFramesAFileAtATime) {
    ASSERT_EQ(begin(), -1);
    ASSERT_TRUE(iterateToMenu());
    keys.press(GLFW_KEY_ENTER);
    ASSERT_TRUE(iterate());
    keys.release(GLFW_KEY_ENTER);
    for (int i = 0; i < IterationLimit && game.phase != Game::Phase::Play; ++i) ASSERT_TRUE(iterate());
    ASSERT_EQ(game.phase, Game::Phase::Play);
    ASSERT_FALSE(game.loadingDone());
    std::size_t done = game.classicRoom->loadsDone;
    for (int i = 0; i < IterationLimit && !game.loadingDone(); ++i) {
        ASSERT_TRUE(iterate());
        EXPECT_LE(game.classicRoom->loadsDone, done + 1) << "more than one file in one frame";
        done = game.classicRoom->loadsDone;
    }
    EXPECT_TRUE(game.loadingDone()) << "the classical hall did not load between the frames of play";
    EXPECT_EQ(game.currentRoom, static_cast<Room*>(game.rockRoom));
    EXPECT_TRUE(game.classicRoom->loaded());
}

}  // namespace
