#pragma once
// A tiny framebuffer of the picture's formats (colour and depth-and-stencil) that start-up draws into once per
// program, so that the driver has prepared each program for those formats before the first frame of play needs
// it. begin keeps every piece of GL state such a draw may change and end gives it all back: what is drawn here
// never reaches a picture. Owns its framebuffer and renderbuffers.
#include "platform/GL.h"

class WarmUpTarget {
public:
    WarmUpTarget() = default;
    ~WarmUpTarget();
    WarmUpTarget(const WarmUpTarget&) = delete;
    WarmUpTarget& operator=(const WarmUpTarget&) = delete;

    /// Keeps the bindings, the viewport and the switches a draw may change, then binds the target (made on the
    /// first call) with its viewport. False, with nothing changed, when the target cannot be had.
    bool begin();
    /// The same, with a depth-only target of the shadow map's format bound instead.
    bool beginDepth();
    /// Gives back everything begin kept.
    void end();
    /// Deletes the buffers (the context current); harmless when there are none.
    void release();

    static constexpr int Side = 4;  ///< pixels a side

private:
    void keepState();
    bool bindTarget(bool depthOnly);
    static constexpr int Units = 4;  ///< texture units kept: diffuse, shadow, normal map and one spare

    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;
    GLuint depthFramebuffer = 0;
    GLuint depthTexture = 0;
    bool failed = false;

    GLint drawFramebuffer = 0, readFramebuffer = 0, renderbuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    GLint program = 0, activeTexture = GL_TEXTURE0, vertexArray = 0, arrayBuffer = 0, cullMode = GL_BACK;
    GLint textures[Units] = {0, 0, 0, 0};
    GLint blendSource = GL_ONE, blendDestination = GL_ZERO, blendSourceAlpha = GL_ONE, blendDestinationAlpha = GL_ZERO;
    GLboolean blend = GL_FALSE, cull = GL_FALSE, depthTest = GL_FALSE;
};
