#include "view/Display.h"

#include "base/GameState.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <cstdio>
#include <cstdlib>

Display::Display(const std::string& title, bool fullscreen, int refreshRate) {
    // Installed before glfwInit so that a failing initialisation is explained too.
    glfwSetErrorCallback(errorCallback);
    if (!glfwInit()) std::exit(1);

    // Only these hints: a 3.3 core request, which drivers answer with the newest compatible core context.
    glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
    glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
    glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    glfwWindowHint(GLFW_REFRESH_RATE, refreshRate);

    window = glfwCreateWindow(state.screenWidth, state.screenHeight, title.c_str(),
                              fullscreen ? glfwGetPrimaryMonitor() : nullptr, nullptr);
    if (!window) {
        glfwTerminate();
        std::exit(1);
    }
    glfwMakeContextCurrent(window);
    glfwSwapInterval(1);
    glfwSetKeyCallback(window, keyCallback);

    // Core contexts need the experimental path, or GLEW leaves most entry points unloaded.
    glewExperimental = GL_TRUE;
    if (glewInit() != GLEW_OK) std::fputs("Glew failed to initialize!\n", stderr);
    // GLEW's probing can leave an error flag behind; the first real check must not see it.
    glGetError();

    // A captured cursor has unbounded positions, which the free camera re-centres at 0, 0 itself.
    glfwSetInputMode(window, GLFW_CURSOR, GLFW_CURSOR_DISABLED);
    glEnable(GL_DEPTH_TEST);
}

Display::~Display() {
    glfwDestroyWindow(window);
    glfwTerminate();
}

void Display::errorCallback(int /*error*/, const char* description) { std::fputs(description, stderr); }

void Display::keyCallback(GLFWwindow* window, int key, int /*scancode*/, int action, int /*mods*/) {
    if (key == GLFW_KEY_ESCAPE && action == GLFW_PRESS) glfwSetWindowShouldClose(window, GLFW_TRUE);
}
