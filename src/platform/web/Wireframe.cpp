#include "platform/Wireframe.h"

// Not done yet: WebGL 2 has no polygon mode, so in the browser F3 only flips the flag and its message and the
// picture stays filled. The way to it is drawing each mesh's edges as GL_LINES from an index list of its own.
void Wireframe::show(bool /*edgesOnly*/) {}
