// The real window under Xvfb: context and input set-up, and the two callbacks as GLFW calls them.
#include "base/GameState.h"
#include "view/Display.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <string>

namespace {

class DisplayTest : public ::testing::Test {
protected:
    // One window for the suite: a second glfwInit/glfwTerminate round per test only costs time.
    static void SetUpTestSuite() {
        state.reset();
        state.screenWidth = 320;
        state.screenHeight = 200;
        display = new Display("Tonalwayfarer", false, 60);
    }
    static void TearDownTestSuite() {
        delete display;
        display = nullptr;
        state.reset();
    }
    void SetUp() override { glfwSetWindowShouldClose(display->window, GLFW_FALSE); }

    static Display* display;
};
Display* DisplayTest::display = nullptr;

TEST_F(DisplayTest, OpensAFixedSizeCoreWindowWithCapturedCursorAndDepthTest) {
    GLFWwindow* window = display->window;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(glfwGetCurrentContext(), window);

    int width = 0, height = 0;
    glfwGetWindowSize(window, &width, &height);
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 200);
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_RESIZABLE), GLFW_FALSE);
    EXPECT_EQ(glfwGetWindowAttrib(window, GLFW_OPENGL_PROFILE), GLFW_OPENGL_CORE_PROFILE);
    int major = glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MAJOR);
    int minor = glfwGetWindowAttrib(window, GLFW_CONTEXT_VERSION_MINOR);
    EXPECT_GE(major * 10 + minor, 33);
    EXPECT_EQ(glfwGetInputMode(window, GLFW_CURSOR), GLFW_CURSOR_DISABLED);

    // GLEW was loaded for a core context (vertex arrays exist only there) and left no error behind.
    EXPECT_NE(glGenVertexArrays, nullptr);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
}

TEST_F(DisplayTest, InstallsBothCallbacks) {
    GLFWkeyfun key = glfwSetKeyCallback(display->window, nullptr);
    EXPECT_EQ(key, &Display::keyCallback);
    glfwSetKeyCallback(display->window, key);
    GLFWerrorfun error = glfwSetErrorCallback(nullptr);
    EXPECT_EQ(error, &Display::errorCallback);
    glfwSetErrorCallback(error);
}

TEST_F(DisplayTest, OnlyAnEscapePressAsksTheWindowToClose) {
    struct Case {
        int key, action;
        bool closes;
    };
    const Case cases[] = {
        {GLFW_KEY_ESCAPE, GLFW_PRESS, true},   {GLFW_KEY_ESCAPE, GLFW_RELEASE, false},
        {GLFW_KEY_ESCAPE, GLFW_REPEAT, false}, {GLFW_KEY_ENTER, GLFW_PRESS, false},
        {GLFW_KEY_Q, GLFW_PRESS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key << " action " << c.action);
        glfwSetWindowShouldClose(display->window, GLFW_FALSE);
        Display::keyCallback(display->window, c.key, 0, c.action, 0);
        EXPECT_EQ(glfwWindowShouldClose(display->window) == GLFW_TRUE, c.closes);
    }
    // A release after the press does not take the request back.
    glfwSetWindowShouldClose(display->window, GLFW_FALSE);
    Display::keyCallback(display->window, GLFW_KEY_ESCAPE, 0, GLFW_PRESS, 0);
    Display::keyCallback(display->window, GLFW_KEY_ESCAPE, 0, GLFW_RELEASE, 0);
    EXPECT_TRUE(glfwWindowShouldClose(display->window));
}

TEST_F(DisplayTest, ErrorTextsRunTogetherOnOneLine) {
    testing::internal::CaptureStderr();
    Display::errorCallback(65543, "first");
    Display::errorCallback(65544, "second");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "firstsecond");

    // A real library error reaches stderr through the installed callback, also without a line break.
    testing::internal::CaptureStderr();
    glfwGetInputMode(display->window, 0x1234);
    glfwGetInputMode(display->window, 0x1234);
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("0x00001234"), std::string::npos) << printed;
    EXPECT_EQ(printed.find('\n'), std::string::npos) << printed;
    EXPECT_EQ(printed.substr(0, printed.size() / 2), printed.substr(printed.size() / 2));
}

}  // namespace
