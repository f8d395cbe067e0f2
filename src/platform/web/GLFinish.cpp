#include "platform/GLFinish.h"

#include "platform/GL.h"

// Chromium's WebGL finish() is only a flush: the drawing goes on in the GPU process after it returns. A pixel
// read back cannot be had before everything drawn ahead of it is done, so one pixel of the window is read
// instead; the window, since the framebuffer bound for drawing may hold depth alone (the shadow target).
void GLFinish::wait() {
    GLint readFramebuffer = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &readFramebuffer);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(readFramebuffer));
}
