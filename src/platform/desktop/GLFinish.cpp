/*
 * Blocks the calling thread until GL has completed every command issued before it.
 */
#include "platform/GLFinish.h"

#include "platform/GL.h"

void GLFinish::wait() { glFinish(); }
