// The start menu's passes as the main loop runs them, driven through the key seam: a key reader that watches
// every pass (what was drawn, where the camera is) and presses Enter or asks the window to close on a chosen pass.
#include "ui/StartMenu.h"

#include "UiSupport.h"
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
constexpr int ClearGrey = 120;  // 0.47 of 255

struct Pass {
    std::array<int, 4> centre;
    std::array<int, 4> corner;
    glm::vec3 cameraAtEnterTest;
};

/// What the key reader sees of the menu; one at a time.
struct MenuProbe {
    const uitest::Target* target = nullptr;
    Camera* camera = nullptr;
    int enterOnPass = -1;
    int closeOnPass = -1;
    int signalOnPass = -1;  ///< SIGTERM arrives during this pass
    std::vector<Pass> passes;
};
MenuProbe* probe = nullptr;

// The menu asks for Enter once per pass, after its draw and before its swap.
bool watchMenu(int key) {
    if (key != GLFW_KEY_ENTER) return false;
    probe->passes.push_back({probe->target->at(0, 0), probe->target->at(-9.5f, -6.5f), probe->camera->position()});
    int pass = static_cast<int>(probe->passes.size());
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
        StartMenu::Outcome outcome = StartMenu::Waiting;
        while (outcome == StartMenu::Waiting) outcome = menu.pass(uitest::display().window, camera);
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
        probeState.enterOnPass = 3;

        EXPECT_TRUE(runMenu());
        ASSERT_EQ(probeState.passes.size(), 3u);
        for (const Pass& pass : probeState.passes) {
            EXPECT_EQ(pass.centre[0], MenuGrey) << "the menu model is drawn before Enter is tested";
            EXPECT_EQ(pass.corner[0], ClearGrey) << "around it the grey background";
            EXPECT_EQ(pass.cameraAtEnterTest, before) << "the camera is back before Enter is tested";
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
    EXPECT_TRUE(probeState.passes.empty());
}

TEST_F(StartMenuTest, PendingGlErrorIsReportedOnThePassThatMeetsIt) {
    glEnable(0xFFFF);  // leaves GL_INVALID_ENUM pending for the first clear check
    probeState.enterOnPass = 3;
    testing::internal::CaptureStdout();
    EXPECT_TRUE(runMenu());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error occured trying to Clear Buffers (glClear)\n");
    EXPECT_EQ(probeState.passes.size(), 3u);
}

}  // namespace
