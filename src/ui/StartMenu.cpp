/*
 * Draws a full-screen card through the overlay camera and turns one input snapshot into an
 * outcome. A pass checks for closing, then draw() paints the stretched fill, the card and whatever
 * decorate adds, and show() reads the input and swaps only if the menu stays up. A caller that
 * splits the pass calls draw() before show(), since show() presents what draw() left in the back
 * buffer.
 */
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
    // The card the player's input asks for now; the other one follows in loadOtherCard.
    if (FrameInput::current().touchPresent())
        touchTexture = new Texture(TouchCardPath, false, 0);
    else
        texture = new Texture(CardPath, false, 0);
    fillTexture = new Texture("./res/BLENDER/GUI/backgroundMenuFill.png", false, 0);
    shader = new Shader("./shader/textureShader");
}

void StartMenu::loadOtherCard() {
    // Each null check keeps the card the constructor loaded, so repeated calls load nothing twice.
    if (!texture) texture = new Texture(CardPath, false, 0);
    if (!touchTexture) touchTexture = new Texture(TouchCardPath, false, 0);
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
    draw(camera);
    return show(window);
}

void StartMenu::draw(Camera& camera) {
    glClearColor(0.47f, 0.47f, 0.47f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (glGetError() != GL_NO_ERROR) std::cout << "Error occured trying to Clear Buffers (glClear)" << std::endl;

    Transform transform(glm::vec3(0.0f), glm::vec3(1.0f));
    // Moves the camera to the origin; leaveOverlay must put this position back before play uses
    // the camera again.
    const glm::vec3 positionBefore = camera.enterOverlay();
    // Where the screen is wider (or taller) than the card, the card's own edge colours, stretched, fill the rest.
    if (fillTexture->id != 0) {
        const glm::vec2 half = camera.overlayHalfExtents();
        const btVector3 size = mesh->size();
        if (size.x() > 0.0f && size.y() > 0.0f) {
            // Scales the mesh to the whole overlay span: with half.x at 20 and a mesh 20 wide, the
            // x factor is 2 * 20 / 20 = 2.
            Transform fill(glm::vec3(0.0f), glm::vec3(2.0f * half.x / size.x(), 2.0f * half.y / size.y(), 1.0f));
            shader->useWith(fillTexture->id);
            shader->updateOverlay(fill, camera, 1.0f);
            mesh->draw();
            // Fill and card lie at the same depth, so the fill's depth is cleared lest it hide the
            // card.
            glClear(GL_DEPTH_BUFFER_BIT);
        }
    }
    // A touch screen asks for a tap instead of Enter.
    const bool touch = FrameInput::current().touchPresent() && touchTexture && touchTexture->id != 0;
    // Before loadOtherCard one of the two pointers is null, so a missing plain card falls back to
    // the touch card.
    shader->useWith(touch || !texture ? touchTexture->id : texture->id);
    shader->updateOverlay(transform, camera, 1.0f);
    mesh->draw();
    camera.leaveOverlay(positionBefore);
    if (decorate) decorate();
}

StartMenu::Outcome StartMenu::show(Window& window, bool canStart) {
    if (drawn) drawn();
    const FrameInput& input = FrameInput::current();
    if (!input.held(Action::Confirm)) confirmWaitsForRelease = false;
    const bool onOptionsLine = input.clicked() && input.pointerY() >= OptionsBandTop &&
                               input.pointerY() <= OptionsBandBottom;
    // Tested before the start, because a tap on the options' line would otherwise count as a tap
    // to start.
    if (input.moved(ScreenMove::Options) || onOptionsLine) return Options;
    startAsked = (input.held(Action::Confirm) && !confirmWaitsForRelease) || input.tapped();
    if (startAsked && canStart) return Start;
    window.swapBuffers();
    window.pollEvents();
    closeOnQuitSignal(&window);
    return window.shouldClose() ? Close : Waiting;
}
