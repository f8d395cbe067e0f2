#pragma once
// The flat top of a room's stage, as the sky drawn after the opaque objects sees it. Seen from above, the top
// covers everything behind it; a sky triangle whose every point lies behind the top, well inside its edges,
// would be rejected pixel by pixel by the depth test, and a software renderer pays for every one of those
// rejections. The sky leaves such triangles out instead.
//
// The top is the largest flat, upward-facing surface of the stage's mesh. A grid over it marks the cells that lie
// wholly on it (no edge of the surface's outline crosses them, and their centre is on it); a summed table of the
// other cells answers for any rectangle at once whether all of it is on the top.
#include <glm/glm.hpp>
#include <vector>

class Camera;
class Mesh;

class StageTop {
public:
    /// What the sky is drawn for: the eye, the direction it looks in, the near plane's distance and the largest
    /// angle one pixel takes up (at the centre of the view).
    struct View {
        glm::vec3 eye;
        glm::vec3 forward;
        float zNear;
        float radiansPerPixel;
    };
    /// How far inside the top's edges, in pixels, every ray to a hidden triangle must cross it: rasterising
    /// snaps corners to 1/256 of a pixel, and the CPU's transforms round differently from the renderer's by far less.
    static constexpr float MarginPixels = 2.0f;
    /// The view of `camera` drawn into a viewport `viewportHeight` pixels high.
    static View seenBy(const Camera& camera, int viewportHeight);

    /// Finds the top of `mesh` under `model`, unless that is what it holds already.
    void update(const Mesh& mesh, const glm::mat4& model);
    /// True when the straight line from the eye to every point of the world-space triangle a, b, c crosses the
    /// top at least MarginPixels inside its edges and beyond the near plane, so that the top's fragments, drawn
    /// first, hide all of the triangle's. False whenever that cannot be shown.
    bool hides(const View& view, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) const;

    bool found() const { return columns > 0; }
    float height() const { return topHeight; }
    /// Whether the cell holding the world point (x, z) lies wholly on the top (for tests).
    bool cellOnTop(float x, float z) const;

private:
    /// Builds the grid from the top's triangles (three world-space corners each, counter-clockwise from above).
    void buildGrid(const std::vector<glm::vec3>& triangles);
    /// Cells of [x0, x1] x [z0, z1] not wholly on the top; the whole rectangle must lie in the grid.
    int cellsOffTop(int column0, int row0, int column1, int row1) const;

    const Mesh* mesh = nullptr;  ///< not owned: the mesh the grid was built for
    glm::mat4 model{0.0f};
    float topHeight = 0.0f;
    glm::vec2 origin{0.0f};  ///< world x, z of the grid's first corner
    float cellSize = 1.0f;
    int columns = 0;  ///< along x; 0 when the mesh has no top
    int rows = 0;     ///< along z
    std::vector<int> offTopSum;  ///< (columns + 1) x (rows + 1): cells off the top in [0, c) x [0, r)
};
