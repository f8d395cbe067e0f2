// Start-up's warm-ups, which draw each piece of the rock room's frame, and the classical hall's programs and
// textures, once behind the menu: every object and every glyph a line may show is drawn, each step leaves the GL
// state as it found it, and nothing of it reaches the menu's picture.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/GameState.h"
#include "base/HeldKeys.h"
#include "core/GameStart.h"
#include "core/Game.h"
#include "platform/Clock.h"
#include "render/Mesh.h"
#include "scene/SceneObject.h"
#include "support/GLStateSnapshot.h"
#include "support/TestSupport.h"
#include "ui/StartMenu.h"

namespace {

/// Iterations a start-up may take at most: far more than it has steps and files.
constexpr int IterationLimit = 400;

std::set<GLuint> boundArrays;
PFNGLBINDVERTEXARRAYPROC driverBindVertexArray = nullptr;
std::vector<unsigned char> menuPicture;

class WarmUpDrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
        state.reset();
        Clock::set(0.0);
        const auto begin = [this](int argc, char** argv) { return game.beginStartUp(argc, argv); };
        ASSERT_EQ(withWindowCommandLine(400, 300, begin), -1);
    }
    void TearDown() override {
        StartMenu::drawn = nullptr;
        game.text.drawnLines = nullptr;
        if (game.world) game.shutDown();
    }

    static constexpr const char* Stage = "Warming up the stage";
    static constexpr const char* Hall = "Warming up the classical hall";
    bool next(const char* step) const { return game.nextStartUpStep() == step; }
    /// Start-up's steps, without the menu's passes, up to `step`'s first.
    void stepTo(const char* step) {
        for (int i = 0; i < IterationLimit && !next(step) && !game.loadingDone(); ++i)
            ASSERT_LT(game.runStartUpStep(), 0);
        ASSERT_TRUE(next(step));
    }

    HeldKeys keys;
    Game game;
};

TEST_F(WarmUpDrawingTest, EachStepGivesBackTheStateItFound) {
    for (const char* warmUp : {Stage, Hall}) {
        SCOPED_TRACE(warmUp);
        stepTo(warmUp);
        int steps = 0;
        while (next(warmUp) && steps < IterationLimit) {
            SCOPED_TRACE("step " + std::to_string(steps + 1));
            const testsupport::Snapshot before = testsupport::Snapshot::take();
            ASSERT_LT(game.runStartUpStep(), 0);
            testsupport::expectSame(testsupport::Snapshot::take(), before);
            ++steps;
            if (HasFailure()) return;
        }
        EXPECT_GT(steps, 1);
    }
}

// A glyph or an object's first draw in play would take a frame's time on a software renderer.
TEST_F(WarmUpDrawingTest, DrawsEveryActiveObjectAndEveryPrintableCharacterOnce) {
    stepTo(Stage);
    std::vector<OnScreenText::DrawnLine> lines;
    game.text.drawnLines = &lines;
    boundArrays.clear();
    driverBindVertexArray = glBindVertexArray;
    glBindVertexArray = [](GLuint array) {
        boundArrays.insert(array);
        driverBindVertexArray(array);
    };
    bool stepped = true;
    for (int i = 0; stepped && i < IterationLimit && next(Stage); ++i) stepped = game.runStartUpStep() < 0;
    glBindVertexArray = driverBindVertexArray;
    ASSERT_TRUE(stepped);
    ASSERT_FALSE(next(Stage));

    std::map<char, int> drawn;
    for (const OnScreenText::DrawnLine& line : lines)
        for (char c : line.text) ++drawn[c];
    for (char c = ' '; c <= '~'; ++c) EXPECT_EQ(drawn[c], 1) << "character '" << c << "'";
    EXPECT_EQ(drawn.size(), static_cast<std::size_t>('~' - ' ' + 1)) << "a character that is not printable";

    ASSERT_GT(state.activeObjects.size(), 20u);
    for (std::size_t i = 0; i < state.activeObjects.size(); ++i)
        for (const MeshEntry* entry : state.activeObjects[i]->mesh->getEntries())
            EXPECT_EQ(boundArrays.count(entry->vertexArray), 1u) << "active object " << i << " was never drawn";
}

// The menu clears the window before it draws, and a warm-up step runs before it in the iteration. While the
// stage warms up the menu's loading line stays the same, and while the hall does there is none: through each, the
// whole picture must stay the same.
TEST_F(WarmUpDrawingTest, NothingOfItShowsOverTheMenu) {
    for (int i = 0; i < IterationLimit && game.phase == Game::Phase::Loading; ++i) ASSERT_TRUE(game.iterate());
    ASSERT_EQ(game.phase, Game::Phase::Menu);
    StartMenu::drawn = [] {
        menuPicture.assign(static_cast<std::size_t>(state.screenWidth) * state.screenHeight * 3, 0);
        glReadPixels(0, 0, state.screenWidth, state.screenHeight, GL_RGB, GL_UNSIGNED_BYTE, menuPicture.data());
    };
    // The pictures of the iterations after which each warm-up still has a step to run: the first of each has
    // drawn nothing of it yet.
    std::map<std::string, std::vector<std::vector<unsigned char>>> pictures;
    for (int i = 0; i < IterationLimit && !game.loadingDone(); ++i) {
        menuPicture.clear();
        ASSERT_TRUE(game.iterate());
        for (const char* warmUp : {Stage, Hall})
            if (next(warmUp)) pictures[warmUp].push_back(menuPicture);
    }
    ASSERT_TRUE(game.loadingDone());
    for (const char* warmUp : {Stage, Hall}) {
        const std::vector<std::vector<unsigned char>>& taken = pictures[warmUp];
        ASSERT_GT(taken.size(), 2u) << warmUp;
        for (std::size_t i = 1; i < taken.size(); ++i)
            EXPECT_TRUE(taken[i] == taken[0]) << warmUp << ": the menu after its step " << i;
    }
}

}  // namespace
