#include "render/WarmUpState.h"

#include <GL/glew.h>
#include <gtest/gtest.h>

#include <utility>

#include "support/GLStateSnapshot.h"
#include "support/TestSupport.h"

namespace {

using testsupport::expectSame;
using testsupport::Snapshot;

/// A trivial linked program: the frame's and the draw's programs must be real ones to be bound at all.
GLuint linkedProgram() {
    const char* vertex = "#version 330 core\nvoid main() { gl_Position = vec4(0.0); }\n";
    const char* fragment = "#version 330 core\nout vec4 colour;\nvoid main() { colour = vec4(1.0); }\n";
    const GLuint program = glCreateProgram();
    for (const auto& [type, text] : {std::pair{GL_VERTEX_SHADER, vertex}, std::pair{GL_FRAGMENT_SHADER, fragment}}) {
        const GLuint shader = glCreateShader(type);
        glShaderSource(shader, 1, &text, nullptr);
        glCompileShader(shader);
        glAttachShader(program, shader);
        glDeleteShader(shader);
    }
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    return program;
}

// Whatever a warm-up draw binds and switches, the menu and the frame find their own state afterwards: one piece
// left changed would reach the next picture.
TEST(WarmUpStateTest, EndGivesBackEveryPieceOfStateADrawChanged) {
    testsupport::glContext();
    // The frame's own state, none of it the default, so that a piece reset to its default shows too.
    GLuint targets[2] = {0, 0}, colours[2] = {0, 0}, texture = 0, vertexArray = 0, buffer = 0;
    glGenTextures(2, colours);
    glGenFramebuffers(2, targets);
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, colours[i]);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 16, 16, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glBindFramebuffer(GL_FRAMEBUFFER, targets[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colours[i], 0);
    }
    const GLuint frameTarget = targets[0], warmUpTarget = targets[1];
    glGenTextures(1, &texture);
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &buffer);
    const GLuint frameProgram = linkedProgram(), program = linkedProgram();

    glBindFramebuffer(GL_FRAMEBUFFER, frameTarget);
    glViewport(3, 5, 11, 7);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, texture);
    glActiveTexture(GL_TEXTURE2);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    glUseProgram(frameProgram);
    glCullFace(GL_FRONT);
    glEnable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_SCISSOR_TEST);
    const Snapshot before = Snapshot::take();

    WarmUpState kept;
    kept.begin();
    // What a warm-up draw does to the state.
    glBindFramebuffer(GL_FRAMEBUFFER, warmUpTarget);
    glViewport(0, 0, 9, 13);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glUseProgram(program);
    glCullFace(GL_BACK);
    glDisable(GL_CULL_FACE);
    glBlendFunc(GL_ONE, GL_ZERO);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDisable(GL_SCISSOR_TEST);
    kept.end();

    expectSame(Snapshot::take(), before);

    glUseProgram(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteProgram(program);
    glDeleteProgram(frameProgram);
    glDeleteBuffers(1, &buffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteTextures(1, &texture);
    glDeleteFramebuffers(2, targets);
    glDeleteTextures(2, colours);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    glDisable(GL_SCISSOR_TEST);
    glCullFace(GL_BACK);
}

}  // namespace
