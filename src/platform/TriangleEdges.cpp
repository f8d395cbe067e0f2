#include "platform/TriangleEdges.h"

namespace {

struct ClipCorner {
    float x, y, w;
};

ClipCorner toClip(const float m[16], const float* p) {
    return {m[0] * p[0] + m[4] * p[1] + m[8] * p[2] + m[12], m[1] * p[0] + m[5] * p[1] + m[9] * p[2] + m[13],
            m[3] * p[0] + m[7] * p[1] + m[11] * p[2] + m[15]};
}

/// The determinant of the corners' (x, y, w): positive for a counter-clockwise turn on screen. For corners in
/// front of the eye it is the window-space area times the three w, and unlike the area it keeps the facing of
/// the visible part of a triangle that reaches behind the eye, without clipping it first.
float turning(const ClipCorner& a, const ClipCorner& b, const ClipCorner& c) {
    return a.x * (b.y * c.w - c.y * b.w) - a.y * (b.x * c.w - c.x * b.w) + a.w * (b.x * c.y - c.x * b.y);
}

void addTriangle(unsigned a, unsigned b, unsigned c, std::vector<unsigned>* lines) {
    lines->insert(lines->end(), {a, b, b, c, c, a});
}

}  // namespace

void TriangleEdges::ofKeptTriangles(const float clip[16], Cull cull, bool counterClockwiseFront,
                                    const std::vector<unsigned>& corners, const std::vector<float>& positions,
                                    std::vector<unsigned>* lines) {
    if (cull == Everything) return;
    const size_t vertices = positions.size() / 3;
    for (size_t i = 0; i + 2 < corners.size(); i += 3) {
        const unsigned a = corners[i], b = corners[i + 1], c = corners[i + 2];
        if (a >= vertices || b >= vertices || c >= vertices) continue;
        if (cull != Nothing) {
            const float turn = turning(toClip(clip, &positions[3 * a]), toClip(clip, &positions[3 * b]),
                                       toClip(clip, &positions[3 * c]));
            // A triangle without area has no facing; the renderer draws nothing of it while culling.
            if (turn == 0.0f) continue;
            const bool front = (turn > 0.0f) == counterClockwiseFront;
            if (front == (cull == FrontFaces)) continue;
        }
        addTriangle(a, b, c, lines);
    }
}

void TriangleEdges::ofStrip(unsigned vertices, std::vector<unsigned>* lines) {
    for (unsigned i = 0; i + 2 < vertices; ++i) {
        if (i % 2 == 0)
            addTriangle(i, i + 1, i + 2, lines);
        else
            addTriangle(i + 1, i, i + 2, lines);
    }
}
