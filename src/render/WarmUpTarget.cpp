/*
 * Gives warm-up draws two offscreen targets, one with colour and depth-stencil and one with depth
 * alone, and puts the kept GL state back afterwards. begin() or beginDepth() keeps the state,
 * builds both targets if there are none and binds the one asked for; end() restores. Each
 * successful call needs its own end() before the next, because there is one set of kept fields and
 * a second call would record the warm-up target's own bindings. After a failed build both return
 * false without touching GL.
 */
#include "render/WarmUpTarget.h"

WarmUpTarget::~WarmUpTarget() { release(); }

// Zeroing the names makes a repeated call, such as the destructor's, delete nothing, and lets the
// next bindTarget() build afresh. The failed flag stays as it is.
void WarmUpTarget::release() {
    if (framebuffer) glDeleteFramebuffers(1, &framebuffer);
    if (colour) glDeleteRenderbuffers(1, &colour);
    if (depthStencil) glDeleteRenderbuffers(1, &depthStencil);
    if (depthFramebuffer) glDeleteFramebuffers(1, &depthFramebuffer);
    if (depthTexture) glDeleteTextures(1, &depthTexture);
    framebuffer = colour = depthStencil = depthFramebuffer = depthTexture = 0;
}

bool WarmUpTarget::begin() { return !failed && bindTarget(false); }

bool WarmUpTarget::beginDepth() { return !failed && bindTarget(true); }

void WarmUpTarget::keepState() {
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawFramebuffer);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    // Used by bindTarget() alone, which gives this binding back as soon as the storage is
    // allocated; end() does not touch it.
    glGetIntegerv(GL_RENDERBUFFER_BINDING, &renderbuffer);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    for (int unit = 0; unit < Units; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &textures[unit]);
    }
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
    glGetIntegerv(GL_CULL_FACE_MODE, &cullMode);
    // Colour and alpha factors are read separately because they can differ; end() hands all four
    // to glBlendFuncSeparate.
    glGetIntegerv(GL_BLEND_SRC_RGB, &blendSource);
    glGetIntegerv(GL_BLEND_DST_RGB, &blendDestination);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSourceAlpha);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDestinationAlpha);
    blend = glIsEnabled(GL_BLEND);
    cull = glIsEnabled(GL_CULL_FACE);
    depthTest = glIsEnabled(GL_DEPTH_TEST);
}

bool WarmUpTarget::bindTarget(bool depthOnly) {
    keepState();
    // This one name stands for all five objects: they are built together by whichever begin comes
    // first and reused by later ones.
    if (!framebuffer) {
        // The formats of the window and of the scaled picture's target, which every program draws into.
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colour);
        glGenRenderbuffers(1, &depthStencil);
        glBindRenderbuffer(GL_RENDERBUFFER, colour);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, Side, Side);
        glBindRenderbuffer(GL_RENDERBUFFER, depthStencil);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, Side, Side);
        glBindRenderbuffer(GL_RENDERBUFFER, static_cast<GLuint>(renderbuffer));
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthStencil);
        // The status is that of the bound framebuffer, so it is read before the depth one is
        // bound.
        bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        // The shadow map's own format: a float depth texture and no colour at all.
        glGenFramebuffers(1, &depthFramebuffer);
        glGenTextures(1, &depthTexture);
        glBindTexture(GL_TEXTURE_2D, depthTexture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT32F, Side, Side, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, depthFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTexture, 0);
        // Draw and read buffers belong to the bound framebuffer, so this leaves the other targets'
        // settings alone.
        const GLenum noColour = GL_NONE;
        glDrawBuffers(1, &noColour);
        glReadBuffer(GL_NONE);
        complete = complete && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        if (!complete) {
            // What was made is deleted and every binding given back: the warm-up is left out, nothing else.
            failed = true;
            // Before release(), since deleting a framebuffer that is still bound would bind 0 in
            // its place.
            end();
            release();
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, depthOnly ? depthFramebuffer : framebuffer);
    // The viewport is context state and does not follow the framebuffer, so it is set at every
    // bind.
    glViewport(0, 0, Side, Side);
    return true;
}

void WarmUpTarget::end() {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawFramebuffer));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glUseProgram(static_cast<GLuint>(program));
    for (int unit = 0; unit < Units; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(textures[unit]));
    }
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glBindVertexArray(static_cast<GLuint>(vertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
    glCullFace(static_cast<GLenum>(cullMode));
    glBlendFuncSeparate(static_cast<GLenum>(blendSource), static_cast<GLenum>(blendDestination),
                        static_cast<GLenum>(blendSourceAlpha), static_cast<GLenum>(blendDestinationAlpha));
    // A switch that was off is turned off explicitly, as a warm-up draw may have enabled it.
    const auto set = [](GLenum what, GLboolean on) { on ? glEnable(what) : glDisable(what); };
    set(GL_BLEND, blend);
    set(GL_CULL_FACE, cull);
    set(GL_DEPTH_TEST, depthTest);
}
