/*
 * Builds indexed triangle meshes out of simple solids. Each shape computes its corners in local
 * space and sends them through `vertex`, which applies the current transform and colour, so both
 * must be set before a shape is added. The returned indices are then joined into triangles wound
 * counter-clockwise as seen from outside. An extruded outline takes the longest path: `prism`
 * orients it, has `triangulate` cut it into ears from several starting corners, keeps the result
 * whose inner edges stay farthest from the drop points, and raises caps and walls from it.
 */
#include "MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace {
const float Pi = 3.14159265358979f;

float cross2(glm::vec2 a, glm::vec2 b) { return a.x * b.y - a.y * b.x; }

// Expects a counter-clockwise triangle. Points on an edge count as inside, so a corner that merely
// touches an ear still blocks it.
bool pointInTriangle(glm::vec2 p, glm::vec2 a, glm::vec2 b, glm::vec2 c) {
    float d1 = cross2(b - a, p - a), d2 = cross2(c - b, p - b), d3 = cross2(a - c, p - c);
    return d1 >= 0 && d2 >= 0 && d3 >= 0;
}

float segmentDistance(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    // The lower limit on the squared length lets a zero-length segment act as a point instead of
    // dividing by zero.
    float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-12f), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// Counts the edges crossed by a ray towards +x; an odd count means inside. `j` trails `i` and
// starts at the last corner, which includes the closing edge. Comparing both ends strictly with
// p.y skips horizontal edges before the division.
bool insideOutline(const std::vector<glm::vec2>& outline, glm::vec2 p) {
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        glm::vec2 a = outline[i], b = outline[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

/// The smallest distance from a drop point inside the outline to an inner edge of the triangulation.
float innerEdgeClearance(const std::vector<glm::vec2>& outline, const std::vector<unsigned>& tris,
                         const std::vector<glm::vec2>& keepClear) {
    // This huge value is returned when no drop point lies inside or there are no inner edges,
    // meaning that nothing limits the choice.
    float best = 1e30f;
    unsigned n = static_cast<unsigned>(outline.size());
    for (glm::vec2 p : keepClear) {
        // The drop points may belong to other surfaces, and those outside this outline must not
        // sway its score.
        if (!insideOutline(outline, p)) continue;
        for (size_t i = 0; i < tris.size(); i += 3)
            for (int e = 0; e < 3; ++e) {
                unsigned a = tris[i + e], b = tris[i + (e + 1) % 3];
                // Neighbouring indices, counted round the end, form an outline edge. With five
                // corners 4-0 is such an edge while 0-2 is an inner one. This is why `tris` must
                // index the outline in its own order.
                if ((a + 1) % n == b || (b + 1) % n == a) continue;  // an edge of the outline itself
                float d = segmentDistance(p, outline[a], outline[b]);
                best = std::min(best, d);
            }
    }
    return best;
}
}  // namespace

// The inverse transpose keeps normals perpendicular to their surface under uneven scaling, and
// normalising removes the scale left in them. The transform must be invertible, so no axis may be
// scaled to zero.
unsigned MeshBuilder::vertex(const glm::vec3& p, const glm::vec3& n, const glm::vec2& uv) {
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    MeshVertex v;
    v.position = glm::vec3(transform * glm::vec4(p, 1.0f));
    v.normal = glm::normalize(normalMatrix * n);
    v.uv = uv;
    v.colour = colour;
    vertices.push_back(v);
    return static_cast<unsigned>(vertices.size() - 1);
}

void MeshBuilder::flatTriangle(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, glm::vec2 ua, glm::vec2 ub,
                               glm::vec2 uc) {
    glm::vec3 n = glm::cross(b - a, c - a);
    // A triangle without area has no direction to normalise and would put NaN into the normals, so
    // it is dropped.
    if (glm::length(n) < 1e-12f) return;
    n = glm::normalize(n);
    unsigned ia = vertex(a, n, ua), ib = vertex(b, n, ub), ic = vertex(c, n, uc);
    triangle(ia, ib, ic);
}

// Takes the corners counter-clockwise as seen from the front and splits along a-c. Adding the two
// cross products averages the normals by area, so a slightly bent quad is shaded evenly and one
// collapsed half does no harm; the quad as a whole must have area.
void MeshBuilder::quad(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, glm::vec2 ua,
                       glm::vec2 ub, glm::vec2 uc, glm::vec2 ud) {
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a) + glm::cross(c - a, d - a));
    unsigned ia = vertex(a, n, ua), ib = vertex(b, n, ub), ic = vertex(c, n, uc), id = vertex(d, n, ud);
    triangle(ia, ib, ic);
    triangle(ia, ic, id);
}

void MeshBuilder::box(const glm::vec3& lo, const glm::vec3& hi, const UvRect& uv) {
    glm::vec2 t0 = uv.at(0, 1), t1 = uv.at(1, 1), t2 = uv.at(1, 0), t3 = uv.at(0, 0);
    glm::vec3 p[8];
    // The bits of the index pick the corner: 1 for high x, 2 for high y, 4 for high z. So p[5] is
    // high x, low y, high z. `lo` must be below `hi` on each axis for the faces to point outwards.
    for (int i = 0; i < 8; ++i) p[i] = glm::vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    quad(p[4], p[5], p[7], p[6], t0, t1, t2, t3);  // +z
    quad(p[1], p[0], p[2], p[3], t0, t1, t2, t3);  // -z
    quad(p[5], p[1], p[3], p[7], t0, t1, t2, t3);  // +x
    quad(p[0], p[4], p[6], p[2], t0, t1, t2, t3);  // -x
    quad(p[6], p[7], p[3], p[2], t0, t1, t2, t3);  // +y
    quad(p[0], p[1], p[5], p[4], t0, t1, t2, t3);  // -y
}

// The axis is y and y1 must lie above y0. A negative `radiusTop` asks for straight sides.
void MeshBuilder::cylinder(float radius, float y0, float y1, int segments, const UvRect& uv, float radiusTop) {
    if (radiusTop < 0) radiusTop = radius;
    // Tilts the side normals to suit a taper: radius 2 shrinking to 0 over height 1 gives slope 2,
    // a normal two parts up for one part out.
    float slope = (radius - radiusTop) / (y1 - y0);
    std::vector<unsigned> bottomRing, topRing;
    // One extra column repeats the first position with s = 1. Sharing the first column instead
    // would squeeze the whole texture backwards into the last segment.
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * Pi * i / segments;
        glm::vec3 dir(std::cos(a), 0, -std::sin(a));
        glm::vec3 n = glm::normalize(dir + glm::vec3(0, slope, 0));
        float s = static_cast<float>(i) / segments;
        bottomRing.push_back(vertex(dir * radius + glm::vec3(0, y0, 0), n, uv.at(s, 1)));
        topRing.push_back(vertex(dir * radiusTop + glm::vec3(0, y1, 0), n, uv.at(s, 0)));
    }
    for (int i = 0; i < segments; ++i) {
        triangle(bottomRing[i], bottomRing[i + 1], topRing[i + 1]);
        triangle(bottomRing[i], topRing[i + 1], topRing[i]);
    }
    // The caps get vertices of their own because their normals point straight up or down; sharing
    // the side's vertices would round off the rim's shading.
    unsigned topCentre = vertex(glm::vec3(0, y1, 0), glm::vec3(0, 1, 0), uv.at(0.5f, 0.5f));
    unsigned bottomCentre = vertex(glm::vec3(0, y0, 0), glm::vec3(0, -1, 0), uv.at(0.5f, 0.5f));
    std::vector<unsigned> topCap, bottomCap;
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * Pi * i / segments;
        glm::vec2 c(std::cos(a), -std::sin(a));
        topCap.push_back(vertex(glm::vec3(c.x * radiusTop, y1, c.y * radiusTop), glm::vec3(0, 1, 0),
                                uv.at(0.5f + 0.5f * c.x, 0.5f + 0.5f * c.y)));
        bottomCap.push_back(vertex(glm::vec3(c.x * radius, y0, c.y * radius), glm::vec3(0, -1, 0),
                                   uv.at(0.5f + 0.5f * c.x, 0.5f + 0.5f * c.y)));
    }
    for (int i = 0; i < segments; ++i) {
        triangle(topCentre, topCap[i], topCap[i + 1]);
        // The order is reversed against the top cap, so that this one faces down.
        triangle(bottomCentre, bottomCap[i + 1], bottomCap[i]);
    }
}

void MeshBuilder::ellipsoid(const glm::vec3& radii, int segments, int rings, const UvRect& uv) {
    std::vector<unsigned> grid;
    for (int r = 0; r <= rings; ++r) {
        float phi = Pi * r / rings;  // 0 at the top
        for (int s = 0; s <= segments; ++s) {
            float theta = 2 * Pi * s / segments;
            glm::vec3 unit(std::sin(phi) * std::cos(theta), std::cos(phi), -std::sin(phi) * std::sin(theta));
            // Dividing by the radii gives the true normal of a stretched sphere; the bare
            // direction would lean too far along the longer axes. No radius may be zero.
            glm::vec3 n = glm::normalize(unit / radii);
            grid.push_back(vertex(unit * radii, n, uv.at(static_cast<float>(s) / segments, static_cast<float>(r) / rings)));
        }
    }
    int row = segments + 1;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            unsigned a = grid[r * row + s], b = grid[r * row + s + 1];
            unsigned c = grid[(r + 1) * row + s + 1], d = grid[(r + 1) * row + s];
            // At the top pole a and b coincide, and at the bottom pole c and d do, so one triangle
            // of each quad there would have no area and is left out. Eight segments and four rings
            // give 48 triangles.
            if (r != 0) triangle(a, d, b);
            if (r != rings - 1) triangle(b, d, c);
        }
}

// `R` reaches from the centre to the middle of the tube and `r` is the tube's own radius; the ring
// lies flat in x and z. Both directions repeat their first column at the end to close the texture.
void MeshBuilder::torus(float R, float r, int segments, int sides, const UvRect& uv) {
    std::vector<unsigned> grid;
    for (int i = 0; i <= segments; ++i) {
        float a = 2 * Pi * i / segments;
        glm::vec3 dir(std::cos(a), 0, -std::sin(a));
        for (int j = 0; j <= sides; ++j) {
            float b = 2 * Pi * j / sides;
            glm::vec3 n = dir * std::cos(b) + glm::vec3(0, std::sin(b), 0);
            grid.push_back(vertex(dir * R + n * r, n, uv.at(static_cast<float>(i) / segments, static_cast<float>(j) / sides)));
        }
    }
    int row = sides + 1;
    for (int i = 0; i < segments; ++i)
        for (int j = 0; j < sides; ++j) {
            unsigned a = grid[i * row + j], b = grid[(i + 1) * row + j];
            unsigned c = grid[(i + 1) * row + j + 1], d = grid[i * row + j + 1];
            triangle(a, b, c);
            triangle(a, c, d);
        }
}

void MeshBuilder::prism(const std::vector<glm::vec2>& outlineIn, float y0, float y1,
                        const std::function<glm::vec2(glm::vec2)>& capUv, const UvRect& sideUv, bool withBottom) {
    std::vector<glm::vec2> outline = outlineIn;
    // The winding of caps and walls below relies on this orientation; without it a clockwise
    // outline would be built inside out.
    if (signedArea(outline) < 0) std::reverse(outline.begin(), outline.end());
    // Ear clipping from every starting point of the outline; the triangulation whose inner edges stay
    // farthest from the drop points wins.
    const float clearance = 0.45f;
    std::vector<unsigned> tris;
    float bestClearance = -1;
    // Without drop points every start would score the same, so one is enough.
    size_t starts = keepClear.empty() ? 1 : outline.size();
    for (size_t start = 0; start < starts; ++start) {
        std::vector<glm::vec2> rotated(outline.begin() + start, outline.end());
        rotated.insert(rotated.end(), outline.begin(), outline.begin() + start);
        std::vector<unsigned> candidate = triangulate(rotated, keepClear, clearance);
        // The indices refer to the rotated copy and are moved back to `outline`: with start 3 of 5
        // corners, index 4 becomes 2.
        for (unsigned& index : candidate) index = static_cast<unsigned>((index + start) % outline.size());
        float c = innerEdgeClearance(outline, candidate, keepClear);
        // The first candidate is accepted because clearances are not negative. Later ones must win
        // by a small margin, so rounding noise does not change the choice.
        if (c > bestClearance + 1e-4f) {
            bestClearance = c;
            tris = candidate;
        }
    }
    auto at = [&](glm::vec2 p, float y) { return glm::vec3(p.x, y, p.y); };
    // The outline is counter-clockwise in (x, z); seen from above (+y) that is clockwise, so the top
    // triangles are emitted in reverse order to face up.
    for (size_t i = 0; i < tris.size(); i += 3) {
        glm::vec2 a = outline[tris[i]], b = outline[tris[i + 1]], c = outline[tris[i + 2]];
        flatTriangle(at(a, y1), at(c, y1), at(b, y1), capUv(a), capUv(c), capUv(b));
        if (withBottom) flatTriangle(at(a, y0), at(b, y0), at(c, y0), capUv(a), capUv(b), capUv(c));
    }
    // The full length is needed first, so that the side texture runs from 0 to 1 once around the
    // outline in proportion to each wall's length.
    float perimeter = 0;
    for (size_t i = 0; i < outline.size(); ++i) perimeter += glm::length(outline[(i + 1) % outline.size()] - outline[i]);
    float run = 0;
    for (size_t i = 0; i < outline.size(); ++i) {
        glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        float s0 = run / perimeter;
        run += glm::length(b - a);
        float s1 = run / perimeter;
        // Counter-clockwise in (x, z): the outside of edge a->b lies on its right, (d.y, -d.x).
        quad(at(a, y0), at(a, y1), at(b, y1), at(b, y0), sideUv.at(s0, 1), sideUv.at(s0, 0), sideUv.at(s1, 0),
             sideUv.at(s1, 1));
    }
}

// Measures positions after the transform. An empty mesh leaves `lo` above `hi`.
void MeshBuilder::bounds(glm::vec3& lo, glm::vec3& hi) const {
    lo = glm::vec3(1e30f);
    hi = glm::vec3(-1e30f);
    for (const MeshVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
}

// The shoelace sum: positive for a counter-clockwise polygon, negative for a clockwise one. The
// unit square taken counter-clockwise gives 1.
float signedArea(const std::vector<glm::vec2>& polygon) {
    float area = 0;
    for (size_t i = 0; i < polygon.size(); ++i) area += cross2(polygon[i], polygon[(i + 1) % polygon.size()]);
    return area * 0.5f;
}

// Returns triples of indices into `polygon`, counter-clockwise whichever way the input runs. A
// simple polygon of n corners normally gives n - 2 triangles; fewer than three corners give none.
std::vector<unsigned> triangulate(const std::vector<glm::vec2>& polygon, const std::vector<glm::vec2>& keepClear,
                                  float clearance) {
    std::vector<unsigned> result;
    std::vector<unsigned> remaining(polygon.size());
    for (size_t i = 0; i < polygon.size(); ++i) remaining[i] = static_cast<unsigned>(i);
    bool ccw = signedArea(polygon) >= 0;
    if (!ccw) std::reverse(remaining.begin(), remaining.end());
    // Prefer the fattest ear each time: long thin slivers make sliding boxes bump at their edges.
    while (remaining.size() > 3) {
        size_t n = remaining.size();
        int best = -1;
        float bestScore = -1e30f;
        for (size_t i = 0; i < n; ++i) {
            glm::vec2 a = polygon[remaining[(i + n - 1) % n]], b = polygon[remaining[i]], c = polygon[remaining[(i + 1) % n]];
            // This is twice the ear's area. Zero or less marks a straight or inward corner, which
            // cannot be cut.
            float area = cross2(b - a, c - a);
            if (area <= 1e-9f) continue;
            bool empty = true;
            for (size_t j = 0; j < n && empty; ++j) {
                if (j == i || j == (i + n - 1) % n || j == (i + 1) % n) continue;
                glm::vec2 p = polygon[remaining[j]];
                // Compares positions, not indices: an outline may pass through the same point
                // twice, and such a twin would otherwise block the ear.
                if (p == a || p == b || p == c) continue;
                if (pointInTriangle(p, a, b, c)) empty = false;
            }
            if (!empty) continue;
            float longest = std::max({glm::length(b - a), glm::length(c - b), glm::length(a - c)});
            // Measures shape regardless of size: about 0.87 for an equilateral triangle, 0.5 for a
            // right-angled one with equal legs, near 0 for a sliver. The penalty of 10 per drop
            // point outweighs this range, so an ear whose cut passes too close is taken just when
            // no better one exists.
            float score = area / (longest * longest);
            // Cutting this ear adds the inner edge a-c (the last triangle adds none).
            if (n > 3)
                for (glm::vec2 p : keepClear)
                    if (segmentDistance(p, a, c) < clearance) score -= 10.0f;
            // On a tie the earlier corner wins, which is one reason why the starting corner can
            // change the result.
            if (score > bestScore) {
                bestScore = score;
                best = static_cast<int>(i);
            }
        }
        if (best < 0) break;  // degenerate outline: give up on the rest rather than loop forever
        size_t i = static_cast<size_t>(best);
        result.insert(result.end(), {remaining[(i + n - 1) % n], remaining[i], remaining[(i + 1) % n]});
        // Removing the ear's tip leaves a polygon with one corner fewer, whose new edge joins the
        // tip's two neighbours.
        remaining.erase(remaining.begin() + static_cast<long>(i));
    }
    // The last three corners form the final triangle. After an early stop more than three are
    // left, and the triangles cut so far are returned.
    if (remaining.size() == 3) result.insert(result.end(), {remaining[0], remaining[1], remaining[2]});
    return result;
}
