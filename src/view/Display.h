#pragma once
// The one window and its OpenGL context. Owns the window; the process exit usually takes it.
#include <string>

struct GLFWwindow;

class Display {
public:
    /// Opens a screenWidth x screenHeight window (game-wide settings); exit(1) when GLFW or the window fails.
    Display(const std::string& title, bool fullscreen, int refreshRate);
    virtual ~Display();

    /// Prints GLFW's description to stderr as it is, without a line break.
    static void errorCallback(int error, const char* description);
    /// Escape pressed asks the window to close; every other key is polled by the game.
    static void keyCallback(GLFWwindow* window, int key, int scancode, int action, int mods);

    GLFWwindow* window = nullptr;  ///< owned: destroyed with the display
};
