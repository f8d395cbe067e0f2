#pragma once
// Collects the triangles of one mesh entry (positions, normals, texture coordinates, vertex colours) from
// simple solids placed by a current transform and colour. Owns its vertex and index lists.
// Texture coordinates follow the file convention of the models: v = 1 is the top row of the image (the
// game's importer flips v on load).
#include <glm/glm.hpp>
#include <functional>
#include <vector>

/// A rectangle of a texture in pixels (x0, y0 top-left, x1, y1 bottom-right) of an image `w` x `h`.
struct UvRect {
    float x0, y0, x1, y1, w, h;
    /// Texture coordinate of the point at fractions (s, t) across the rectangle, t = 0 at its top.
    glm::vec2 at(float s, float t) const { return {(x0 + s * (x1 - x0)) / w, 1.0f - (y0 + t * (y1 - y0)) / h}; }
};

struct MeshVertex {
    glm::vec3 position;
    glm::vec3 normal;
    glm::vec2 uv;
    glm::vec3 colour;
};

class MeshBuilder {
public:
    std::vector<MeshVertex> vertices;
    std::vector<unsigned> indices;  ///< three per triangle, counter-clockwise seen from the front
    glm::vec3 colour{1.0f};         ///< colour given to the vertices added next
    glm::mat4 transform{1.0f};      ///< placement applied to the geometry added next
    /// Points (x, z of a prism's outline) where things are dropped onto a cap: the triangulation keeps its
    /// inner edges away from them, because a falling box that lands on the edge between two coplanar
    /// triangles can be pushed sideways by both and slip through.
    std::vector<glm::vec2> keepClear;

    unsigned vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv);
    void triangle(unsigned a, unsigned b, unsigned c) { indices.insert(indices.end(), {a, b, c}); }
    /// One flat triangle with its own three vertices; the normal follows the winding.
    void flatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec2 ua, glm::vec2 ub, glm::vec2 uc);
    /// A flat quad a-b-c-d (counter-clockwise from the front), texture corners in the same order.
    void quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, glm::vec2 ua, glm::vec2 ub,
              glm::vec2 uc, glm::vec2 ud);

    /// Axis-aligned box; every face shows the whole of `uv`.
    void box(const glm::vec3& lo, const glm::vec3& hi, const UvRect& uv);
    /// Closed cylinder along +y from y0 to y1 (x/z radius), `segments` around, smooth sides.
    void cylinder(float radius, float y0, float y1, int segments, const UvRect& uv, float radiusTop = -1.0f);
    /// Ellipsoid centred at the origin with the given radii, smooth, uv wrapped around the equator.
    void ellipsoid(const glm::vec3& radii, int segments, int rings, const UvRect& uv);
    /// Torus around +y: ring radius R, tube radius r.
    void torus(float ringRadius, float tubeRadius, int segments, int sides, const UvRect& uv);
    /// A prism: the 2D outline (x, z), counter-clockwise seen from above, extruded from y0 to y1. The top
    /// and bottom take their texture coordinates from `capUv` (given the outline point), the sides wrap
    /// `sideUv` along the outline. Top and bottom are split into few, large triangles.
    void prism(const std::vector<glm::vec2>& outline, float y0, float y1, const std::function<glm::vec2(glm::vec2)>& capUv,
               const UvRect& sideUv, bool withBottom = true);

    /// Smallest box holding every vertex.
    void bounds(glm::vec3& lo, glm::vec3& hi) const;
};

/// Ear-clipping triangulation of a simple polygon; returns index triples, counter-clockwise. Among the
/// possible ears it prefers those whose new inner edge stays `clearance` away from every `keepClear`
/// point, then the fattest.
std::vector<unsigned> triangulate(const std::vector<glm::vec2>& polygon, const std::vector<glm::vec2>& keepClear = {},
                                  float clearance = 0.0f);
/// Signed area, positive for counter-clockwise in a right-handed (x right, y up) plane.
float signedArea(const std::vector<glm::vec2>& polygon);
