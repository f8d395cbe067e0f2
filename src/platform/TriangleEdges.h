#pragma once
// The lines that drawing triangles in line mode gives, for a platform without a polygon mode (WebGL 2): the
// three edges of every triangle that face culling keeps, as pairs of corner indices for GL_LINES. Plain
// arithmetic, no GL, so the desktop's tests can hold it to the desktop's own line mode.
#include <cstddef>
#include <vector>

class TriangleEdges {
public:
    /// Which triangles face culling drops, as the GL state says (culling off: Nothing).
    enum Cull { Nothing, BackFaces, FrontFaces, Everything };

    /// Appends to `lines` the edges (a-b, b-c, c-a, as line mode draws them, shared edges once per triangle) of
    /// every triangle in `corners` (three corner indices each, into `positions`, three model-space floats a
    /// vertex) that `cull` keeps, seen through `clip` (the column-major model-to-clip matrix of the program).
    /// A triangle's facing is its turning in window space, counter-clockwise being front when
    /// `counterClockwiseFront`; it is taken from the clip-space corners, so a triangle that reaches behind the
    /// eye faces the way its visible part does. A corner outside `positions` drops its triangle.
    static void ofKeptTriangles(const float clip[16], Cull cull, bool counterClockwiseFront,
                                const std::vector<unsigned>& corners, const std::vector<float>& positions,
                                std::vector<unsigned>* lines);
    /// Appends the edges of every triangle of a strip of `vertices` vertices (triangle i is i, i+1, i+2, the odd
    /// ones turned round as GL does): no culling, the caller knows the strip faces the viewer.
    static void ofStrip(unsigned vertices, std::vector<unsigned>* lines);
};
