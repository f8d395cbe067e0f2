#include "ui/StartMenu.h"

#include "base/FrameInput.h"
#include "base/QuitSignal.h"
#include "base/Transform.h"
#include "platform/GL.h"
#include "platform/Window.h"
#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "view/Camera.h"

#include <iostream>

void (*StartMenu::drawn)() = nullptr;

StartMenu::StartMenu() {
    mesh = new Mesh("./res/BLENDER/GUI/gui.dae");
    texture = new Texture("./res/BLENDER/GUI/backgroundMenu.png", false, 0);
    touchTexture = new Texture("./res/BLENDER/GUI/backgroundMenuTouch.png", false, 0);
    fillTexture = new Texture("./res/BLENDER/GUI/backgroundMenuFill.png", false, 0);
    shader = new Shader("./shader/textureShader");
}

StartMenu::~StartMenu() {
    delete shader;
    delete fillTexture;
    delete touchTexture;
    delete texture;
    delete mesh;
}

StartMenu::Outcome StartMenu::pass(Window& window, Camera& camera) {
    closeOnQuitSignal(&window);
    if (window.shouldClose()) return Close;

    glClearColor(0.47f, 0.47f, 0.47f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (glGetError() != GL_NO_ERROR) std::cout << "Error occured trying to Clear Buffers (glClear)" << std::endl;

    Transform transform(glm::vec3(0.0f), glm::vec3(1.0f));
    const glm::vec3 positionBefore = camera.enterOverlay();
    // Where the screen is wider (or taller) than the card, the card's own edge colours, stretched, fill the rest.
    if (fillTexture->id != 0) {
        const glm::vec2 half = camera.overlayHalfExtents();
        const btVector3 size = mesh->size();
        if (size.x() > 0.0f && size.y() > 0.0f) {
            Transform fill(glm::vec3(0.0f), glm::vec3(2.0f * half.x / size.x(), 2.0f * half.y / size.y(), 1.0f));
            shader->useWith(fillTexture->id);
            shader->updateOverlay(fill, camera, 1.0f);
            mesh->draw();
            glClear(GL_DEPTH_BUFFER_BIT);
        }
    }
    // A touch screen asks for a tap instead of Enter.
    const bool touch = FrameInput::current().touchPresent() && touchTexture->id != 0;
    shader->useWith(touch ? touchTexture->id : texture->id);
    shader->updateOverlay(transform, camera, 1.0f);
    mesh->draw();
    camera.leaveOverlay(positionBefore);
    if (decorate) decorate();
    if (drawn) drawn();

    const FrameInput& input = FrameInput::current();
    if (!input.held(Action::Confirm)) confirmWaitsForRelease = false;
    const bool onOptionsLine = input.clicked() && input.pointerY() >= OptionsBandTop &&
                               input.pointerY() <= OptionsBandBottom;
    if (input.moved(ScreenMove::Options) || onOptionsLine) return Options;
    if ((input.held(Action::Confirm) && !confirmWaitsForRelease) || input.tapped()) return Start;
    window.swapBuffers();
    window.pollEvents();
    closeOnQuitSignal(&window);
    return window.shouldClose() ? Close : Waiting;
}
