// The real window under Xvfb: context and input set-up, and the callbacks as GLFW calls them.
#include "platform/Window.h"
#include "platform/Keyboard.h"
#include "platform/Keys.h"
#include "platform/Mouse.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class WindowTest : public ::testing::Test {
protected:
    // One window for the suite: a second glfwInit/glfwTerminate round per test only costs time.
    static void SetUpTestSuite() {
        window = new Window();
        ASSERT_TRUE(window->open("Tonalwayfarer", 320, 200, false, 60));
        handle = window->nativeHandle();
    }
    static void TearDownTestSuite() {
        delete window;
        window = nullptr;
        Window::endPlatform();
    }
    void SetUp() override {
        window->cancelClose();
        Keyboard::forget();
    }

    static Window* window;
    static GLFWwindow* handle;
};
Window* WindowTest::window = nullptr;
GLFWwindow* WindowTest::handle = nullptr;

TEST_F(WindowTest, OpensAFixedSizeCoreWindowWithCapturedCursor) {
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(glfwGetCurrentContext(), handle);
    EXPECT_EQ(Window::current(), window);

    int width = 0, height = 0;
    glfwGetWindowSize(handle, &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(glfwGetWindowAttrib(handle, GLFW_RESIZABLE), GLFW_FALSE);
    EXPECT_EQ(glfwGetWindowAttrib(handle, GLFW_OPENGL_PROFILE), GLFW_OPENGL_CORE_PROFILE);
    int major = glfwGetWindowAttrib(handle, GLFW_CONTEXT_VERSION_MAJOR);
    int minor = glfwGetWindowAttrib(handle, GLFW_CONTEXT_VERSION_MINOR);
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_EQ(glfwGetInputMode(handle, GLFW_CURSOR), GLFW_CURSOR_DISABLED);

    // GLEW was loaded for a core context (vertex arrays exist only there) and left no error behind.
    EXPECT_NE(glGenVertexArrays, nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(WindowTest, InstallsItsCallbacks) {
    GLFWkeyfun key = glfwSetKeyCallback(handle, nullptr);
    EXPECT_EQ(key, &Window::keyCallback);
    glfwSetKeyCallback(handle, key);
    GLFWscrollfun scroll = glfwSetScrollCallback(handle, nullptr);
    EXPECT_EQ(scroll, &Window::scrollCallback);
    glfwSetScrollCallback(handle, scroll);
    GLFWerrorfun error = glfwSetErrorCallback(nullptr);
    EXPECT_EQ(error, &Window::errorCallback);
    glfwSetErrorCallback(error);
}

TEST_F(WindowTest, KeysReachTheKeyboardAndNoneClosesTheWindowByItself) {
    // Escape closes through the game's quit action, which the bindings can move to another key.
    Keyboard::forget();
    glfwSetWindowShouldClose(handle, GLFW_FALSE);
    for (int key : {GLFW_KEY_ESCAPE, GLFW_KEY_ENTER, GLFW_KEY_Q}) {
        SCOPED_TRACE(testing::Message() << "key " << key);
        Window::keyCallback(handle, key, 0, GLFW_PRESS, 0);
        EXPECT_TRUE(Keyboard::down(key));
        Window::keyCallback(handle, key, 0, GLFW_RELEASE, 0);
        Keyboard::beginPoll();
        EXPECT_FALSE(Keyboard::down(key));
        EXPECT_FALSE(glfwWindowShouldClose(handle));
    }
}

TEST_F(WindowTest, ErrorTextsRunTogetherOnOneLine) {
    testing::internal::CaptureStderr();
    Window::errorCallback(65543, "first");
    Window::errorCallback(65544, "second");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "firstsecond");

    // A real library error reaches stderr through the installed callback, also without a line break.
    testing::internal::CaptureStderr();
    glfwGetInputMode(handle, 0x1234);
    glfwGetInputMode(handle, 0x1234);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("0x00001234"), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\n'), std::string::npos) << printed;
    EXPECT_EQ(printed.substr(0, printed.size() / 2), printed.substr(printed.size() / 2));
}

// A key's events as the window library delivers them between two polls, and what the game sees of the key in
// the frames after each poll: a tap shorter than a frame is held for exactly one frame, never lost.
TEST_F(WindowTest, AKeyTappedBetweenTwoPollsIsHeldForOneFrame) {
    struct Case {
        const char* name;
        std::vector<int> eventsBeforeFirstPoll;  ///< GLFW_PRESS / GLFW_RELEASE, in order
        bool downInFirstFrame, downInSecondFrame;
    };
    const Case cases[] = {
        {"tap inside one frame", {GLFW_PRESS, GLFW_RELEASE}, true, false},
        {"held on", {GLFW_PRESS}, true, true},
        {"two taps", {GLFW_PRESS, GLFW_RELEASE, GLFW_PRESS, GLFW_RELEASE}, true, false},
        {"released then pressed again", {GLFW_PRESS, GLFW_RELEASE, GLFW_PRESS}, true, true},
        {"nothing", {}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Keyboard::forget();
        window->pollEvents();
        // As if these arrived during the poll just made, which forgot the taps of the frame before.
        for (int action : c.eventsBeforeFirstPoll) Window::keyCallback(handle, GLFW_KEY_F2, 0, action, 0);
        EXPECT_EQ(Keyboard::down(key::F2), c.downInFirstFrame);
        window->pollEvents();
        EXPECT_EQ(Keyboard::down(key::F2), c.downInSecondFrame);
        EXPECT_FALSE(Keyboard::down(key::F3)) << "another key";
    }
    Window::keyCallback(handle, GLFW_KEY_F2, 0, GLFW_RELEASE, 0);
}

TEST_F(WindowTest, TheWheelReachesItsListener) {
    static double turned = 0.0;
    turned = 0.0;
    Mouse::onWheel = [](double notches) { turned += notches; };
    Window::scrollCallback(handle, 3.0, 1.5);
    Window::scrollCallback(handle, 0.0, -0.5);
    EXPECT_DOUBLE_EQ(turned, 1.0) << "the vertical notches only, each once";
    Mouse::onWheel = nullptr;
    Window::scrollCallback(handle, 0.0, 2.0);  // nobody listening: nothing happens
    EXPECT_DOUBLE_EQ(turned, 1.0);
}

}  // namespace

// Window hints outlive the window they were set for: the hidden window a test opens for its own context leaves
// "invisible" behind, and a game opened in the same process afterwards must still get a window as the game asks
// for it, shown and decorated.
TEST(WindowHintsTest, HintsLeftByAnotherWindowDoNotReachTheGamesWindow) {
    ASSERT_TRUE(glfwInit());
    glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
    glfwWindowHint(GLFW_DECORATED, GLFW_FALSE);
    GLFWwindow* other = glfwCreateWindow(64, 64, "other", nullptr, nullptr);
    ASSERT_NE(other, nullptr);

    {
        Window game;
        ASSERT_TRUE(game.open("Tonalwayfarer", 320, 200, false, 60));
        EXPECT_EQ(glfwGetWindowAttrib(game.nativeHandle(), GLFW_VISIBLE), GLFW_TRUE);
        EXPECT_EQ(glfwGetWindowAttrib(game.nativeHandle(), GLFW_DECORATED), GLFW_TRUE);
        EXPECT_EQ(glfwGetWindowAttrib(game.nativeHandle(), GLFW_OPENGL_PROFILE), GLFW_OPENGL_CORE_PROFILE);
    }
    glfwDestroyWindow(other);
    glfwDefaultWindowHints();
    Window::endPlatform();
}
