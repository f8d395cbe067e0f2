#include "ui/StartMenu.h"

#include "base/Input.h"
#include "base/QuitSignal.h"
#include "base/Transform.h"
#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "view/Camera.h"
#include "view/Display.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <iostream>

bool showStartMenu(Display& display, Camera& camera) {
    Transform transform(glm::vec3(0.0f), glm::vec3(1.0f));
    Mesh* mesh = new Mesh("./res/BLENDER/GUI/gui.dae");                                 // owned here
    Texture* texture = new Texture("./res/BLENDER/GUI/backgroundMenu.png", false, 0);  // owned here
    Shader* shader = new Shader("./shader/textureShader");                             // owned here

    bool started = false;
    closeOnQuitSignal(display.window);
    bool closing = glfwWindowShouldClose(display.window);
    while (!closing) {
        glClearColor(0.47f, 0.47f, 0.47f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        if (glGetError() != GL_NO_ERROR) std::cout << "Error occured trying to Clear Buffers (glClear)" << std::endl;

        const glm::vec3 positionBefore = camera.enterOverlay();
        shader->useWith(texture->id);
        shader->updateOverlay(transform, camera, 1.0f);
        mesh->draw();
        camera.leaveOverlay(positionBefore);

        // Tested before the swap, so the pass that sees Enter is never shown and play begins at once.
        if (pollKey(display.window, GLFW_KEY_ENTER) == GLFW_PRESS) {
            started = true;
            break;
        }
        glfwSwapBuffers(display.window);
        glfwPollEvents();
        closeOnQuitSignal(display.window);
        closing = glfwWindowShouldClose(display.window);
    }

    delete shader;
    delete texture;
    delete mesh;
    return started;
}
