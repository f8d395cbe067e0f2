// Start-up's warm-up, which draws each piece of the rock room's frame once behind the menu: every object and
// every glyph a line may show is drawn, each step leaves the GL state as it found it, and nothing of it reaches
// the menu's picture.
#include <gtest/gtest.h>

#include <GL/glew.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/GameState.h"
#include "base/HeldKeys.h"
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
        char* argv[] = {name.data(), width.data(), height.data(), windowed.data(), refresh.data()};
        ASSERT_EQ(game.beginStartUp(5, argv), -1);
    }
    void TearDown() override {
        StartMenu::drawn = nullptr;
        game.text.drawnLines = nullptr;
        if (game.world) game.shutDown();
    }

    bool warmingUp() const { return game.nextStartUpStep().rfind("Warming up", 0) == 0; }
    /// Start-up's steps, without the menu's passes, up to the warm-up's first.
    void stepToWarmUp() {
        for (int i = 0; i < IterationLimit && !warmingUp(); ++i) ASSERT_LT(game.runStartUpStep(), 0);
        ASSERT_TRUE(warmingUp());
    }

    std::string name = "tonalwayfarer", width = "400", height = "300", windowed = "0", refresh = "60";
    HeldKeys keys;
    Game game;
};

TEST_F(WarmUpDrawingTest, EachStepGivesBackTheStateItFound) {
    stepToWarmUp();
    int steps = 0;
    while (warmingUp() && steps < IterationLimit) {
        SCOPED_TRACE("warm-up step " + std::to_string(steps + 1));
        const testsupport::Snapshot before = testsupport::Snapshot::take();
        ASSERT_LT(game.runStartUpStep(), 0);
        testsupport::expectSame(testsupport::Snapshot::take(), before);
        ++steps;
        if (HasFailure()) break;
    }
    EXPECT_GT(steps, 1);
}

// A glyph or an object's first draw in play would take a frame's time on a software renderer.
TEST_F(WarmUpDrawingTest, DrawsEveryActiveObjectAndEveryPrintableCharacterOnce) {
    stepToWarmUp();
    std::vector<OnScreenText::DrawnLine> lines;
    game.text.drawnLines = &lines;
    boundArrays.clear();
    driverBindVertexArray = glBindVertexArray;
    glBindVertexArray = [](GLuint array) {
        boundArrays.insert(array);
        driverBindVertexArray(array);
    };
    bool stepped = true;
    for (int i = 0; stepped && i < IterationLimit && warmingUp(); ++i) stepped = game.runStartUpStep() < 0;
    glBindVertexArray = driverBindVertexArray;
    ASSERT_TRUE(stepped);
    ASSERT_FALSE(warmingUp());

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

// The menu clears the window before it draws, and the warm-up runs before it in the iteration: while it warms up
// the menu's line stays the same, and so must its whole picture.
TEST_F(WarmUpDrawingTest, NothingOfItShowsOverTheMenu) {
    for (int i = 0; i < IterationLimit && game.phase == Game::Phase::Loading; ++i) ASSERT_TRUE(game.iterate());
    ASSERT_EQ(game.phase, Game::Phase::Menu);
    StartMenu::drawn = [] {
        menuPicture.assign(static_cast<std::size_t>(state.screenWidth) * state.screenHeight * 3, 0);
        glReadPixels(0, 0, state.screenWidth, state.screenHeight, GL_RGB, GL_UNSIGNED_BYTE, menuPicture.data());
    };
    std::vector<std::vector<unsigned char>> warmingUpPictures;
    for (int i = 0; i < IterationLimit && !game.readyToPlay(); ++i) {
        menuPicture.clear();
        ASSERT_TRUE(game.iterate());
        // The iterations whose line names the warm-up's share: the first has drawn nothing of it yet.
        if (warmingUp()) warmingUpPictures.push_back(menuPicture);
    }
    ASSERT_GT(warmingUpPictures.size(), 10u);
    for (std::size_t i = 1; i < warmingUpPictures.size(); ++i)
        EXPECT_TRUE(warmingUpPictures[i] == warmingUpPictures[0]) << "the menu of warm-up step " << i;
}

}  // namespace
