// What a frame leaves uncleared. The shadow pass clears only the texels its casters covered last frame and will
// cover now; the window's colour is not cleared at all when the sky gives every pixel its colour anyway. Over a
// play that drives, switches vehicle, turns wireframe on and off, respawns and changes room, the shadow target
// must hold exactly what a full clear and redraw gives, and no pixel of the window may keep what was there
// before the frame (a colour no frame draws is put there first), in every frame.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "base/GameState.h"
#include "base/HeldKeys.h"
#include "core/Game.h"
#include "core/GameStart.h"
#include "platform/Clock.h"
#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/ShadowLight.h"
#include "render/ShadowMap.h"
#include "scene/Player.h"
#include "support/TestSupport.h"
#include "ui/GameInformation.h"
#include "view/Camera.h"

namespace {

Game* recordedGame = nullptr;
ShadowMap* referenceMap = nullptr;
size_t comparedFrames = 0, differingFrames = 0, framesWithShadows = 0;
size_t framesShowingOldColour = 0, framesWithoutColourClear = 0;
const unsigned char OldColour[4] = {255, 0, 255, 255};

/// Reads the whole target into `depth`, whose storage is reused from frame to frame.
void readDepth(const ShadowMap& map, std::vector<float>& depth) {
    depth.resize(static_cast<size_t>(ShadowMap::Size) * ShadowMap::Size);
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glBindTexture(GL_TEXTURE_2D, map.depthTexture);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
}

/// The shadow pass as it was before it learnt to clear only part of the target: all of it cleared, then the
/// active vehicle's four wheels and every live opaque object in the camera's view but the hidden vehicle.
void drawReferenceShadows(Game& game) {
    glBindFramebuffer(GL_FRAMEBUFFER, referenceMap->framebuffer);
    glViewport(0, 0, ShadowMap::Size, ShadowMap::Size);
    glClear(GL_DEPTH_BUFFER_BIT);
    glUseProgram(game.depthShader->program);
    const glm::mat4 depthVP = game.light->viewProjection();
    auto drawCaster = [&](const Mesh* mesh, const glm::mat4& model) {
        const glm::mat4 mvp = depthVP * model;
        glUniformMatrix4fv(game.depthShader->depthMVPLocation(), 1, GL_FALSE, &mvp[0][0]);
        mesh->draw();
    };
    Player* player = game.activePlayer();
    for (const char* side : {"RIGHT", "LEFT"}) {
        player->placeFrontWheel(side);
        drawCaster(player->wheelMesh, player->frontWheel->getModel());
    }
    for (const char* side : {"RIGHT", "LEFT"}) {
        player->placeBackWheel(side);
        drawCaster(player->wheelMesh, player->backWheel->getModel());
    }
    for (SceneObject* object : state.activeObjects) {
        if (!object->info->alive || object->alpha != 1.0f || object->mesh == game.inactivePlayer()->mesh) continue;
        const btVector3 size = object->mesh->size();
        const float radius = 0.5f * std::max(size.x(), std::max(size.y(), size.z()));
        if (!game.camera->sphereInFrustum(object->transform.position, radius)) continue;
        drawCaster(object->mesh, object->transform.getModel());
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

/// The window as the frame leaves it before the swap: no pixel may still hold the colour put there before.
void checkWindow() {
    std::vector<unsigned char> pixels(static_cast<size_t>(state.screenWidth) * state.screenHeight * 4);
    glReadPixels(0, 0, state.screenWidth, state.screenHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    size_t old = 0;
    for (size_t p = 0; p < pixels.size(); p += 4) old += std::memcmp(&pixels[p], OldColour, 3) == 0;
    if (old > 0) {
        ++framesShowingOldColour;
        ADD_FAILURE() << "frame " << comparedFrames << ": " << old << " pixels keep the colour from before the frame";
    }
}

/// Right after the game's shadow pass: the same casters into a wholly cleared target must give the same texels.
/// Then the window is filled with a colour no frame draws, for checkWindow() to look for.
void compareWithReference(const char* phase) {
    if (std::string(phase) == "clear") {  // the window cleared, nothing drawn yet: the colour cleared or not
        std::vector<unsigned char> corner(4);
        glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, corner.data());
        framesWithoutColourClear += std::memcmp(corner.data(), OldColour, 3) == 0;
        return;
    }
    if (std::string(phase) == "help") {
        checkWindow();
        return;
    }
    if (std::string(phase) != "shadow") return;
    static std::vector<float> drawn, expected;
    readDepth(recordedGame->shadowMap, drawn);
    drawReferenceShadows(*recordedGame);
    readDepth(*referenceMap, expected);
    ++comparedFrames;
    if (std::memcmp(drawn.data(), expected.data(), drawn.size() * sizeof(float)) != 0) {
        size_t differing = 0;
        for (size_t i = 0; i < drawn.size(); ++i) differing += drawn[i] != expected[i];
        ADD_FAILURE() << "frame " << comparedFrames << ": " << differing << " texels differ from a whole clear";
        ++differingFrames;
    }
    framesWithShadows += std::count_if(expected.begin(), expected.end(), [](float d) { return d < 1.0f; }) > 0;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glClearColor(OldColour[0] / 255.0f, OldColour[1] / 255.0f, OldColour[2] / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    glBindFramebuffer(GL_FRAMEBUFFER, recordedGame->shadowMap.framebuffer);
}

TEST(FrameClearsTest, WhatIsLeftUnclearedIsWhatAWholeClearWouldGive) {
    if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
    HeldKeys keys;
    Game game;
    ASSERT_TRUE(startToMenu(game, keys, 400, 300));
    ASSERT_TRUE(passMenu(game, keys));
    ShadowMap reference;
    ASSERT_TRUE(reference.create());
    recordedGame = &game;
    referenceMap = &reference;
    game.phaseDone = compareWithReference;

    double clock = 0.0;
    Clock::set(0.0);
    auto frames = [&](int count) {
        for (int i = 0; i < count && differingFrames < 3; ++i) {
            clock += 1.0 / 60.0;
            Clock::set(clock);
            game.frame();
        }
    };
    frames(60);  // everything lands
    keys.press(GLFW_KEY_W);
    frames(60);
    keys.release(GLFW_KEY_W);
    keys.press(GLFW_KEY_R);  // the other vehicle, back at the start
    frames(2);
    keys.release(GLFW_KEY_R);
    frames(3);
    keys.press(GLFW_KEY_W);
    keys.press(GLFW_KEY_A);
    frames(40);
    keys.releaseAll();
    for (int wireframe = 0; wireframe < 2; ++wireframe) {  // on and off again: only edges, then filled
        keys.press(GLFW_KEY_F3);
        frames(2);
        keys.release(GLFW_KEY_F3);
        frames(4);
    }
    state.playerResetPending = true;  // as after a bad note: back to the start from wherever it stood
    frames(10);
    reachRoomGoal();
    frames(20);
    keys.press(GLFW_KEY_W);
    frames(30);
    keys.releaseAll();

    game.phaseDone = nullptr;
    EXPECT_EQ(game.information->stage, 1) << "the play reached the classical room";
    game.shutDown();
    EXPECT_EQ(differingFrames, 0u);
    EXPECT_EQ(comparedFrames, 237u);
    EXPECT_EQ(framesWithShadows, comparedFrames) << "every frame has casters in the light's box";
    EXPECT_EQ(framesShowingOldColour, 0u);
    // The check means something only if most frames left the colour uncleared (not the wireframe ones).
    EXPECT_GT(framesWithoutColourClear, comparedFrames / 2);
}

}  // namespace
