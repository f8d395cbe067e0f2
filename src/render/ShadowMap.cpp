#include "render/ShadowMap.h"

#include <cstdio>

ShadowMap::~ShadowMap() {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (depthTexture != 0) glDeleteTextures(1, &depthTexture);
}

bool ShadowMap::create() {
    glGenFramebuffers(1, &framebuffer);
    glGenTextures(1, &depthTexture);

    // 32-bit float depth keeps acne low across the light's 30-unit depth range; comparison mode lets the
    // lit shaders read it through a shadow sampler that filters the comparison result.
    glBindTexture(GL_TEXTURE_2D, depthTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, Size, Size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);

    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, depthTexture, 0);
    // Depth only: a draw or read buffer naming the missing colour attachment makes the target incomplete.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);

    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status == GL_FRAMEBUFFER_COMPLETE) return true;
    std::printf("FB error, status: 0x%x\n", status);
    return false;
}
