// The game's window as the game opens it: the size from the game-wide settings, depth testing on.
#include "base/GameState.h"
#include "view/Display.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "platform/GL.h"

namespace {

TEST(DisplayTest, OpensTheSettingsSizeWithDepthTesting) {
    state.reset();
    state.screenWidth = 300;
    state.screenHeight = 180;
    Display display("Tonalwayfarer", false, 60);
    ASSERT_TRUE(display.opened);
    int width = 0, height = 0;
    glfwGetWindowSize(display.window.nativeHandle(), &width, &height);
    EXPECT_EQ(width, 300);
    EXPECT_EQ(height, 180);
    EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
    state.reset();
}

}  // namespace
