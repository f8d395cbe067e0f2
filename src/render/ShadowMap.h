#pragma once
// The 4096 x 4096 depth-comparison render target of the shadow pass. Owns its framebuffer and texture.
#include <GL/glew.h>

class ShadowMap {
public:
    static constexpr int Size = 4096;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// True when the framebuffer is complete; otherwise prints "FB error, status: 0x..." on stdout.
    bool create();

    GLuint framebuffer = 0;
    GLuint depthTexture = 0;
};
