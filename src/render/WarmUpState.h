#pragma once
// What start-up's warm-up draws change, kept and given back. A driver prepares a program for the state and the
// target it is drawn with at its first draw, so the warm-up draws into the frame's own targets (the shadow map,
// the picture's target, the window), behind the menu, which clears the window before it draws; begin keeps
// every piece of GL state such a draw may change and end gives it all back, so that the menu and the first
// frame of play find their state as they left it. The warm-up binds each target itself between the two.
#include "platform/GL.h"

class WarmUpState {
public:
    /// Keeps the bindings, the viewport and the switches a draw may change.
    void begin();
    /// Gives back everything begin kept.
    void end();

private:
    static constexpr int Units = 4;  ///< texture units kept: diffuse, shadow, normal map and one spare

    GLint drawFramebuffer = 0, readFramebuffer = 0;
    GLint viewport[4] = {0, 0, 0, 0};
    GLint program = 0, activeTexture = GL_TEXTURE0, vertexArray = 0, arrayBuffer = 0, cullMode = GL_BACK;
    GLint textures[Units] = {0, 0, 0, 0};
    GLint blendSource = GL_ONE, blendDestination = GL_ZERO, blendSourceAlpha = GL_ONE, blendDestinationAlpha = GL_ZERO;
    GLboolean blend = GL_FALSE, cull = GL_FALSE, depthTest = GL_FALSE, scissorTest = GL_FALSE;
};
