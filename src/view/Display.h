#pragma once
// The game's window and its OpenGL context, with depth testing on. Owns the platform window.
#include <string>

#include "platform/Window.h"

class Display {
public:
    /// Opens a screenWidth x screenHeight window (game-wide settings); `opened` says whether it worked (the
    /// window library has then said why on the error stream).
    Display(const std::string& title, bool fullscreen, int refreshRate);
    virtual ~Display() = default;

    bool opened = false;
    Window window;
};
