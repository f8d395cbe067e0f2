#pragma once
// The GL state a draw may change and that whoever drew before it expects to find again: the bindings, the
// viewport, the blending and the switches, taken at one moment and compared with another.
#include <GL/glew.h>
#include <gtest/gtest.h>

namespace testsupport {

/// The GL state a draw may change, as whoever drew before it left it.
struct Snapshot {
    GLint drawFramebuffer = 0, readFramebuffer = 0, viewport[4] = {}, program = 0, activeTexture = 0,
          vertexArray = 0, arrayBuffer = 0, cullMode = 0, texture1 = 0, blendSource = 0, blendDestination = 0;
    GLboolean blend = GL_FALSE, cull = GL_FALSE, depthTest = GL_FALSE, scissorTest = GL_FALSE;

    static Snapshot take() {
        Snapshot s;
        glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &s.drawFramebuffer);
        glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &s.readFramebuffer);
        glGetIntegerv(GL_VIEWPORT, s.viewport);
        glGetIntegerv(GL_CURRENT_PROGRAM, &s.program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &s.activeTexture);
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &s.vertexArray);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &s.arrayBuffer);
        glGetIntegerv(GL_CULL_FACE_MODE, &s.cullMode);
        glGetIntegerv(GL_BLEND_SRC_RGB, &s.blendSource);
        glGetIntegerv(GL_BLEND_DST_RGB, &s.blendDestination);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        glActiveTexture(GL_TEXTURE1);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &s.texture1);
        glActiveTexture(static_cast<GLenum>(active));
        s.blend = glIsEnabled(GL_BLEND);
        s.cull = glIsEnabled(GL_CULL_FACE);
        s.depthTest = glIsEnabled(GL_DEPTH_TEST);
        s.scissorTest = glIsEnabled(GL_SCISSOR_TEST);
        return s;
    }
};

inline void expectSame(const Snapshot& a, const Snapshot& b) {
    EXPECT_EQ(a.drawFramebuffer, b.drawFramebuffer);
    EXPECT_EQ(a.readFramebuffer, b.readFramebuffer);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(a.viewport[i], b.viewport[i]) << "viewport " << i;
    EXPECT_EQ(a.program, b.program);
    EXPECT_EQ(a.activeTexture, b.activeTexture);
    EXPECT_EQ(a.vertexArray, b.vertexArray);
    EXPECT_EQ(a.arrayBuffer, b.arrayBuffer);
    EXPECT_EQ(a.cullMode, b.cullMode);
    EXPECT_EQ(a.texture1, b.texture1);
    EXPECT_EQ(a.blendSource, b.blendSource);
    EXPECT_EQ(a.blendDestination, b.blendDestination);
    EXPECT_EQ(a.blend, b.blend);
    EXPECT_EQ(a.cull, b.cull);
    EXPECT_EQ(a.depthTest, b.depthTest);
    EXPECT_EQ(a.scissorTest, b.scissorTest);
}

}  // namespace testsupport
