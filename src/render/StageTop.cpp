#include "render/StageTop.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "render/Mesh.h"
#include "view/Camera.h"

namespace {

/// Cells along the top's longer side: fine enough that the cells along the outline cost little of the top.
constexpr float CellsAlongTop = 400.0f;

bool segmentMeetsBox(glm::vec2 a, glm::vec2 b, glm::vec2 low, glm::vec2 high) {
    // Clips the segment's parameter range against the box's slabs (Liang-Barsky).
    float t0 = 0.0f;
    float t1 = 1.0f;
    const glm::vec2 d = b - a;
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0.0f) {
            if (a[axis] < low[axis] || a[axis] > high[axis]) return false;
            continue;
        }
        float enter = (low[axis] - a[axis]) / d[axis];
        float leave = (high[axis] - a[axis]) / d[axis];
        if (enter > leave) std::swap(enter, leave);
        t0 = std::max(t0, enter);
        t1 = std::min(t1, leave);
        if (t0 > t1) return false;
    }
    return true;
}

float edgeFunction(glm::vec2 a, glm::vec2 b, glm::vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); }

glm::vec2 ground(const glm::vec3& p) { return {p.x, p.z}; }

}  // namespace

StageTop::View StageTop::seenBy(const Camera& camera, int viewportHeight) {
    const glm::mat4 view = camera.view();
    View seen;
    seen.eye = camera.viewerPosition();
    // The looking direction is the view's third row.
    seen.forward = -glm::vec3(view[0][2], view[1][2], view[2][2]);
    seen.zNear = camera.zNear;
    // The projection's own tangent, whatever angle it was handed.
    seen.radiansPerPixel = 2.0f * std::fabs(std::tan(0.5f * camera.fieldOfView)) / static_cast<float>(viewportHeight);
    return seen;
}

void StageTop::update(const Mesh& stageMesh, const glm::mat4& stageModel) {
    if (mesh == &stageMesh && model == stageModel) return;
    mesh = &stageMesh;
    model = stageModel;
    columns = rows = 0;
    offTopSum.clear();

    // Flat, upward-facing triangles, grouped by height; the group with the largest area is the top.
    std::map<long, std::vector<glm::vec3>> byHeight;
    std::map<long, float> areaAt;
    for (const MeshEntry* entry : stageMesh.getEntries()) {
        const std::vector<float>& p = entry->positions;
        for (size_t i = 0; i + 2 < entry->indices.size(); i += 3) {
            glm::vec3 corner[3];
            bool valid = true;
            for (int k = 0; k < 3; ++k) {
                const size_t v = 3 * static_cast<size_t>(entry->indices[i + k]);
                if (v + 2 >= p.size()) valid = false;
                if (valid) corner[k] = glm::vec3(stageModel * glm::vec4(p[v], p[v + 1], p[v + 2], 1.0f));
            }
            if (!valid) continue;
            const float tolerance = 1e-4f * (1.0f + std::fabs(corner[0].y));
            if (std::fabs(corner[1].y - corner[0].y) > tolerance || std::fabs(corner[2].y - corner[0].y) > tolerance)
                continue;
            // Counter-clockwise seen from above: the face the camera sees from above is its front face.
            const float upArea = 0.5f * glm::cross(corner[1] - corner[0], corner[2] - corner[0]).y;
            if (upArea <= 0.0f) continue;
            const long key = std::lround(corner[0].y * 1e4f);
            byHeight[key].insert(byHeight[key].end(), corner, corner + 3);
            areaAt[key] += upArea;
        }
    }
    long best = 0;
    float bestArea = 0.0f;
    for (const auto& [key, area] : areaAt) {
        if (area > bestArea) {
            best = key;
            bestArea = area;
        }
    }
    if (bestArea <= 0.0f) return;
    const std::vector<glm::vec3>& top = byHeight[best];
    // The lowest corner: a ray that crosses this height inside the outline meets the top there or above it.
    topHeight = top[0].y;
    for (const glm::vec3& corner : top) topHeight = std::min(topHeight, corner.y);
    buildGrid(top);
}

void StageTop::buildGrid(const std::vector<glm::vec3>& triangles) {
    glm::vec2 low = ground(triangles[0]);
    glm::vec2 high = low;
    for (const glm::vec3& corner : triangles) {
        low = glm::min(low, ground(corner));
        high = glm::max(high, ground(corner));
    }
    cellSize = std::max(std::max(high.x - low.x, high.y - low.y) / CellsAlongTop, 1e-3f);
    // A cell of slack on every side, so that the outline never runs along the grid's own border.
    origin = low - glm::vec2(cellSize);
    const int cols = static_cast<int>(std::ceil((high.x - low.x) / cellSize)) + 2;
    const int rws = static_cast<int>(std::ceil((high.y - low.y) / cellSize)) + 2;
    std::vector<char> covered(static_cast<size_t>(cols) * rws, 0);
    std::vector<char> crossed(covered.size(), 0);
    auto cellRange = [&](float from, float to, float start, int count) {
        const int first = std::clamp(static_cast<int>(std::floor((from - start) / cellSize)) - 1, 0, count - 1);
        const int last = std::clamp(static_cast<int>(std::floor((to - start) / cellSize)) + 1, 0, count - 1);
        return std::pair<int, int>(first, last);
    };

    // Cells whose centre is on one of the triangles (closed: a centre on an edge between two counts too).
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        const glm::vec2 a = ground(triangles[t]), b = ground(triangles[t + 1]), c = ground(triangles[t + 2]);
        const glm::vec2 tlow = glm::min(a, glm::min(b, c)), thigh = glm::max(a, glm::max(b, c));
        const auto [c0, c1] = cellRange(tlow.x, thigh.x, origin.x, cols);
        const auto [r0, r1] = cellRange(tlow.y, thigh.y, origin.y, rws);
        for (int r = r0; r <= r1; ++r) {
            for (int col = c0; col <= c1; ++col) {
                const glm::vec2 centre = origin + (glm::vec2(col, r) + 0.5f) * cellSize;
                const float e0 = edgeFunction(a, b, centre), e1 = edgeFunction(b, c, centre),
                            e2 = edgeFunction(c, a, centre);
                if ((e0 >= 0 && e1 >= 0 && e2 >= 0) || (e0 <= 0 && e1 <= 0 && e2 <= 0))
                    covered[static_cast<size_t>(r) * cols + col] = 1;
            }
        }
    }

    // The outline: every edge that no neighbouring triangle runs back along. Inner edges of a watertight top
    // come in opposite pairs; an edge left over (an outer edge, a hole's edge, a T-junction) only takes
    // cells off the top, which keeps the answer on the safe side.
    std::map<std::array<float, 4>, int> directed;
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        for (int k = 0; k < 3; ++k) {
            const glm::vec3& from = triangles[t + k];
            const glm::vec3& to = triangles[t + (k + 1) % 3];
            ++directed[{from.x, from.z, to.x, to.z}];
        }
    }
    for (const auto& [edge, count] : directed) {
        const auto reverse = directed.find({edge[2], edge[3], edge[0], edge[1]});
        if (reverse != directed.end() && reverse->second >= count) continue;
        const glm::vec2 a(edge[0], edge[1]), b(edge[2], edge[3]);
        const auto [c0, c1] = cellRange(std::min(a.x, b.x), std::max(a.x, b.x), origin.x, cols);
        const auto [r0, r1] = cellRange(std::min(a.y, b.y), std::max(a.y, b.y), origin.y, rws);
        const float slack = 1e-3f * cellSize;
        for (int r = r0; r <= r1; ++r) {
            for (int col = c0; col <= c1; ++col) {
                const glm::vec2 cellLow = origin + glm::vec2(col, r) * cellSize - slack;
                if (segmentMeetsBox(a, b, cellLow, cellLow + cellSize + 2.0f * slack))
                    crossed[static_cast<size_t>(r) * cols + col] = 1;
            }
        }
    }

    columns = cols;
    rows = rws;
    offTopSum.assign(static_cast<size_t>(cols + 1) * (rws + 1), 0);
    for (int r = 0; r < rws; ++r) {
        for (int col = 0; col < cols; ++col) {
            const size_t cell = static_cast<size_t>(r) * cols + col;
            const int off = covered[cell] && !crossed[cell] ? 0 : 1;
            offTopSum[static_cast<size_t>(r + 1) * (cols + 1) + col + 1] =
                off + offTopSum[static_cast<size_t>(r) * (cols + 1) + col + 1] +
                offTopSum[static_cast<size_t>(r + 1) * (cols + 1) + col] -
                offTopSum[static_cast<size_t>(r) * (cols + 1) + col];
        }
    }
}

int StageTop::cellsOffTop(int column0, int row0, int column1, int row1) const {
    const size_t stride = static_cast<size_t>(columns) + 1;
    return offTopSum[(row1 + 1) * stride + column1 + 1] - offTopSum[row0 * stride + column1 + 1] -
           offTopSum[(row1 + 1) * stride + column0] + offTopSum[row0 * stride + column0];
}

bool StageTop::cellOnTop(float x, float z) const {
    if (!found()) return false;
    const int col = static_cast<int>(std::floor((x - origin.x) / cellSize));
    const int r = static_cast<int>(std::floor((z - origin.y) / cellSize));
    if (col < 0 || r < 0 || col >= columns || r >= rows) return false;
    return cellsOffTop(col, r, col, r) == 0;
}

bool StageTop::hides(const View& view, const glm::vec3& a, const glm::vec3& b, const glm::vec3& c) const {
    if (!found()) return false;
    const float above = view.eye.y - topHeight;
    if (!(above > 0.0f)) return false;
    glm::vec2 low(INFINITY), high(-INFINITY);
    float margin = 0.0f;
    for (const glm::vec3* corner : {&a, &b, &c}) {
        // Below the top's height, seen from above: the line from the eye crosses that height on its way.
        const float drop = view.eye.y - corner->y;
        if (!(drop > above)) return false;
        const glm::vec3 crossing = view.eye + (above / drop) * (*corner - view.eye);
        // The top's fragment along that line must lie beyond the near plane, or clipping would take it away.
        if (!(glm::dot(crossing - view.eye, view.forward) > 2.0f * view.zNear)) return false;
        // A pixel's width at the crossing, measured along the top: the flatter the line, the longer.
        const glm::vec3 toCrossing = crossing - view.eye;
        margin = std::max(margin, MarginPixels * view.radiansPerPixel * glm::dot(toCrossing, toCrossing) / above);
        low = glm::min(low, ground(crossing));
        high = glm::max(high, ground(crossing));
    }
    // The crossings of the whole triangle form the triangle of the corners' crossings; its box, grown by the
    // margin, must lie on cells wholly on the top.
    low -= margin;
    high += margin;
    const float c0 = std::floor((low.x - origin.x) / cellSize), c1 = std::floor((high.x - origin.x) / cellSize);
    const float r0 = std::floor((low.y - origin.y) / cellSize), r1 = std::floor((high.y - origin.y) / cellSize);
    if (!(c0 >= 0.0f && r0 >= 0.0f && c1 < columns && r1 < rows)) return false;
    return cellsOffTop(static_cast<int>(c0), static_cast<int>(r0), static_cast<int>(c1), static_cast<int>(r1)) == 0;
}
