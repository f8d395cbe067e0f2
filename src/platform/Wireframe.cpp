/*
 * Sets GL's polygon mode for both faces; it holds for later draws until set again.
 */
#include "platform/Wireframe.h"

#include "platform/GL.h"

void Wireframe::show(bool edgesOnly) { glPolygonMode(GL_FRONT_AND_BACK, edgesOnly ? GL_LINE : GL_FILL); }
