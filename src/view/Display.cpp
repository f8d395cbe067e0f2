/*
 * Opens the window first and enables depth testing only on success, since OpenGL calls need a
 * context.
 */
#include "view/Display.h"

#include "base/GameState.h"
#include "platform/GL.h"

Display::Display(const std::string& title, bool fullscreen, int refreshRate) {
    opened = window.open(title.c_str(), state.screenWidth, state.screenHeight, fullscreen, refreshRate);
    if (opened) glEnable(GL_DEPTH_TEST);
}
