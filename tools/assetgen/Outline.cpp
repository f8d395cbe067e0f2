#include "Outline.h"

#include <algorithm>
#include <cmath>

namespace {
const float Pi = 3.14159265358979f;

std::vector<glm::vec2> resample(const std::vector<glm::vec2>& in, int count) {
    std::vector<float> run(in.size() + 1, 0.0f);
    for (size_t i = 0; i < in.size(); ++i) run[i + 1] = run[i] + glm::length(in[(i + 1) % in.size()] - in[i]);
    std::vector<glm::vec2> out;
    size_t seg = 0;
    for (int k = 0; k < count; ++k) {
        float target = run.back() * k / count;
        while (seg + 1 < in.size() && run[seg + 1] < target) ++seg;
        float t = (target - run[seg]) / std::max(run[seg + 1] - run[seg], 1e-6f);
        out.push_back(glm::mix(in[seg], in[(seg + 1) % in.size()], t));
    }
    return out;
}
}  // namespace

std::vector<glm::vec2> twoBoutOutline(glm::vec2 lc, float lr, glm::vec2 uc, float ur, int points, int smoothing) {
    // Walk a dense polar outline around the midpoint: for each direction the farther of the two circle
    // boundaries, which traces the union of two overlapping circles.
    glm::vec2 mid = (lc + uc) * 0.5f;
    std::vector<glm::vec2> dense;
    const int samples = 720;
    for (int i = 0; i < samples; ++i) {
        float a = 2 * Pi * i / samples;
        glm::vec2 d(std::cos(a), std::sin(a));
        float best = 0;
        for (auto [c, r] : {std::pair{lc, lr}, std::pair{uc, ur}}) {
            glm::vec2 o = mid - c;
            float b = glm::dot(o, d), cc = glm::dot(o, o) - r * r;
            float disc = b * b - cc;
            if (disc >= 0) best = std::max(best, -b + std::sqrt(disc));
        }
        dense.push_back(mid + d * best);
    }
    dense = resample(dense, 160);
    // Neighbour averaging rounds the cusps at the waist into the smooth curve of an instrument; on 160
    // points each pass reaches a little further along the outline, and shrinks the bouts only slightly.
    for (int it = 0; it < smoothing; ++it) {
        std::vector<glm::vec2> next(dense.size());
        for (size_t i = 0; i < dense.size(); ++i)
            next[i] = (dense[(i + dense.size() - 1) % dense.size()] + dense[i] * 2.0f + dense[(i + 1) % dense.size()]) * 0.25f;
        dense = next;
    }
    return resample(dense, points);
}

std::vector<glm::vec2> clipAtX(const std::vector<glm::vec2>& outline, float x) {
    std::vector<glm::vec2> out;
    for (size_t i = 0; i < outline.size(); ++i) {
        glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()];
        if (a.x <= x) out.push_back(a);
        if ((a.x <= x) != (b.x <= x)) {
            float t = (x - a.x) / (b.x - a.x);
            out.push_back(glm::mix(a, b, t));
        }
    }
    return out;
}

std::vector<glm::vec2> place(const std::vector<glm::vec2>& outline, glm::vec2 origin, float angle) {
    glm::vec2 axis(std::cos(angle), std::sin(angle)), side(-axis.y, axis.x);
    std::vector<glm::vec2> out;
    for (glm::vec2 p : outline) out.push_back(origin + axis * p.x + side * p.y);
    return out;
}
