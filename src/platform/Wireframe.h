#pragma once
// Whether triangles are drawn as their edges (the wireframe view) or filled, and the draws it acts on. The
// desktop draws every triangle through GL's polygon mode; WebGL 2 has none, so in the browser the draws below
// turn their triangles into GL_LINES themselves while the edges are shown, the same lines the desktop draws.
// Draws made with GL directly are always filled in the browser (the on-screen text, which the desktop also
// draws filled by switching the mode off around it).
#include "platform/GL.h"

#include <vector>

class Wireframe {
public:
    /// From now on, edges only or filled, for every draw below (on the desktop, for every draw).
    static void show(bool edgesOnly);

    /// Draws the triangles of the element buffer bound to the current vertex array: its first `corners.size()`
    /// indices (unsigned int), which `corners` repeats on the CPU, into `positions` (three model-space floats a
    /// vertex, what the program's position input reads). While the edges are shown, the browser leaves out the
    /// edges of the triangles face culling drops, for which it reads the program's model-to-clip matrix: the
    /// program in use names it MVP or Depth_MVP (without either, every triangle's edges are drawn). The vertex
    /// array's element buffer is as before afterwards.
    static void drawTriangles(const std::vector<unsigned>& corners, const std::vector<float>& positions);
    /// Draws `instances` instances of a triangle strip of the current vertex array's first `vertices` vertices.
    /// Edges of every triangle: the strip must face the viewer (billboards), since no culling is applied.
    static void drawStripInstanced(GLsizei vertices, GLsizei instances);
};
