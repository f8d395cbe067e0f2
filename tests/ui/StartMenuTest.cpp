// The start menu's passes as the main loop runs them, each after the iteration's input snapshot, driven through the
// key seam: a key reader that presses Enter or asks the window to close on a chosen pass, and a look at what
// each pass drew and where it left the camera.
#include "ui/StartMenu.h"

#include "UiSupport.h"
#include "base/FrameInput.h"
#include "base/Input.h"
#include "base/QuitSignal.h"
#include "platform/Keyboard.h"
#include "view/Camera.h"

#include <GLFW/glfw3.h>

#include <csignal>
#include <filesystem>
#include <vector>

namespace {

constexpr int MenuGrey = 200;
constexpr int FillGrey = 90;

struct Pass {
    std::array<int, 4> centre;
    std::array<int, 4> corner;
    glm::vec3 cameraAfter;
};

/// What the key reader sees of the menu; one at a time.
struct MenuProbe {
    const uitest::Target* target = nullptr;
    Camera* camera = nullptr;
    int enterOnPass = -1;
    int closeOnPass = -1;
    int signalOnPass = -1;  ///< SIGTERM arrives during this pass
    int snapshots = 0;      ///< the iteration's input snapshots taken so far
    std::vector<Pass> passes;
};
MenuProbe* probe = nullptr;

// Enter is read once per snapshot, at the top of each pass's iteration.
bool watchMenu(int key) {
    if (key != GLFW_KEY_ENTER) return false;
    int pass = ++probe->snapshots;
    if (pass == probe->closeOnPass) uitest::display().window.requestClose();
    if (pass == probe->signalOnPass) std::raise(SIGTERM);
    return pass == probe->enterOnPass;
}

class StartMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        uitest::display();
        state.reset();
        dir = testsupport::scratchDir();
        std::filesystem::create_directories(dir + "/res/BLENDER/GUI");
        std::filesystem::create_directories(dir + "/shader");
        testsupport::writeBoxModel(dir + "/res/BLENDER/GUI/gui.dae", {{{-5, -3, -5}, {5, 3, -1}}});
        uitest::writeGrey(dir + "/res/BLENDER/GUI/backgroundMenu.png", MenuGrey);
        uitest::writeGrey(dir + "/res/BLENDER/GUI/backgroundMenuTouch.png", MenuGrey);
        uitest::writeGrey(dir + "/res/BLENDER/GUI/backgroundMenuFill.png", FillGrey);
        uitest::writeOverlayShader(dir + "/shader/textureShader");
        uitest::display().window.cancelClose();
        while (glGetError() != GL_NO_ERROR) {  // left by earlier tests; the menu would report it
        }
        probeState.target = &target;
        probeState.camera = &camera;
        probe = &probeState;
        keyReader = watchMenu;
    }
    void TearDown() override {
        keyReader = Keyboard::down;
        probe = nullptr;
        uitest::display().window.cancelClose();
        state.reset();
    }

    bool runMenu() {
        uitest::WorkingDirectory cwd(dir);
        target.bind();
        StartMenu menu;
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        FrameInput::current().clear();
        StartMenu::Outcome outcome = StartMenu::Waiting;
        while (outcome == StartMenu::Waiting) {
            FrameInput::current().sample();
            outcome = menu.pass(uitest::display().window, camera);
            probeState.passes.push_back({target.at(0, 0), target.at(-9.5f, -6.5f), camera.position()});
        }
        return outcome == StartMenu::Start;
    }

    std::string dir;
    uitest::Target target;
    Camera camera{glm::vec3(-4, 1, 0), 45.0f, 1.5f, 0.01f, 1200.0f, 45.0f, 0.0f};
    MenuProbe probeState;
};

TEST_F(StartMenuTest, EnterStartsTheGameAfterEveryPassWasDrawnFromTheOrigin) {
    for (bool followMode : {true, false}) {
        SCOPED_TRACE(followMode ? "follow camera" : "free camera");
        camera.followMode = followMode;
        const glm::vec3 before = camera.position();
        probeState.passes.clear();
        probeState.snapshots = 0;
        probeState.enterOnPass = 3;

        EXPECT_TRUE(runMenu());
        ASSERT_EQ(probeState.passes.size(), 3u);
        for (const Pass& pass : probeState.passes) {
            EXPECT_EQ(pass.centre[0], MenuGrey) << "every pass draws the menu model, the one that starts too";
            EXPECT_EQ(pass.corner[0], FillGrey) << "around it the card's edge, stretched to the screen's edges";
            EXPECT_EQ(pass.cameraAfter, before) << "the camera is back after each pass";
        }
        EXPECT_EQ(camera.position(), before);
    }
}

TEST_F(StartMenuTest, ClosingTheWindowEndsTheMenuOnTheSamePass) {
    probeState.closeOnPass = 2;
    EXPECT_FALSE(runMenu());
    EXPECT_EQ(probeState.passes.size(), 2u);
}

// `timeout` or Ctrl+C while the menu waits for Enter: the menu ends after that pass, as if the window closed.
TEST_F(StartMenuTest, QuitSignalEndsTheMenuOnTheSamePass) {
    installQuitSignalHandlers();
    probeState.signalOnPass = 2;
    EXPECT_FALSE(runMenu());
    EXPECT_EQ(probeState.passes.size(), 2u);
    EXPECT_TRUE(quitSignalled());
    clearQuitSignal();
    std::signal(SIGTERM, SIG_DFL);
    std::signal(SIGINT, SIG_DFL);
}

TEST_F(StartMenuTest, WindowAlreadyClosingShowsNoPass) {
    uitest::display().window.requestClose();
    probeState.enterOnPass = 1;
    EXPECT_FALSE(runMenu());
    ASSERT_EQ(probeState.passes.size(), 1u);
    EXPECT_EQ(probeState.passes[0].centre[0], 0) << "nothing is drawn for a window that is to close";
}

TEST_F(StartMenuTest, PendingGlErrorIsReportedOnThePassThatMeetsIt) {
    glEnable(0xFFFF);  // leaves GL_INVALID_ENUM pending for the first clear check
    probeState.enterOnPass = 3;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(runMenu());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error occured trying to Clear Buffers (glClear)\n");
    EXPECT_EQ(probeState.passes.size(), 3u);
}

// A tool taking the menu's picture is called once a pass, with the whole menu drawn and not yet shown, the pass
// that starts the game included.
TEST_F(StartMenuTest, TheDrawnHookSeesEachPassWholeBeforeItIsShown) {
    static std::vector<int> seen;
    seen.clear();
    StartMenu::drawn = [] { seen.push_back(probe->target->at(0, 0)[0]); };
    probeState.enterOnPass = 2;
    EXPECT_TRUE(runMenu());
    StartMenu::drawn = nullptr;
    EXPECT_EQ(seen, (std::vector<int>{MenuGrey, MenuGrey}));
}

}  // namespace
