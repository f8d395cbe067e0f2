/*
 * Draws the 3D picture into an offscreen framebuffer when the scale is below 1 and stretches it
 * over the window afterwards. Each frame calls bind before the 3D passes and resolve after them.
 * Bind records the window size, the picture size and whether the target is in use, and resolve
 * relies on those values, so nothing may change them in between.
 */
#include "render/SceneTarget.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

SceneTarget::~SceneTarget() { release(); }

void SceneTarget::release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colour) glDeleteRenderbuffers(1, &colour);
    if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
    framebuffer = colour = depthStencil = 0;
    bufferWidth = bufferHeight = 0;
}

void SceneTarget::bind(int windowWidthNow, int windowHeightNow, float scale) {
    windowWidth = windowWidthNow;
    windowHeight = windowHeightNow;
    // Rounded to the nearest pixel and kept at 1 or more: a 1280 x 720 window at 0.75 gives 960 x
    // 540.
    const int targetWidth = std::max(1, static_cast<int>(std::lround(windowWidth * scale)));
    const int targetHeight = std::max(1, static_cast<int>(std::lround(windowHeight * scale)));
    // The size check comes last, so full-size frames create no buffers and keep existing ones for
    // a later return to a smaller scale. A 1 x 1 window at 0.5 rounds back to 1 x 1 and is drawn
    // directly.
    inUse = scale < 1.0f && !failed && (targetWidth < windowWidth || targetHeight < windowHeight) &&
            ensureSize(targetWidth, targetHeight);
    width = inUse ? targetWidth : windowWidth;
    height = inUse ? targetHeight : windowHeight;
    glBindFramebuffer(GL_FRAMEBUFFER, inUse ? framebuffer : 0);
    glViewport(0, 0, width, height);
}

bool SceneTarget::ensureSize(int targetWidth, int targetHeight) {
    if (framebuffer && bufferWidth == targetWidth && bufferHeight == targetHeight) return true;
    if (!framebuffer) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colour);
        glGenRenderbuffers(1, &depthStencil);
    }
    // Renderbuffers, not textures: the picture is only ever blitted, never sampled.
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    // New storage under the same name replaces the old, so a resize needs no deletion.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, targetWidth, targetHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, targetWidth, targetHeight);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        std::fprintf(stderr, "Tonalwayfarer: the scaled picture's target is incomplete (0x%x); drawing at full size\n",
                     status);
        // Release leaves the failure flag alone, so later binds do not retry.
        release();
        failed = true;
        return false;
    }
    bufferWidth = targetWidth;
    bufferHeight = targetHeight;
    return true;
}

void SceneTarget::resolve() {
    if (!inUse) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Colour only, since GL permits linear filtering for no depth or stencil blit.
    glBlitFramebuffer(0, 0, width, height, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, windowWidth, windowHeight);
    // What is drawn over the picture tests depth against the picture's passes at the full size; the window's own
    // depth was not drawn this frame, so it starts clear for them.
    glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
}
