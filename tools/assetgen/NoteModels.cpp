// The six notes: three good ones (gold, round heads, curved flags) and three bad ones (black diamond heads
// with red spikes and jagged flags), and their shared sheen texture.
//
// A note's box is its mesh size, which counts the origin, so every note is centred on its origin and is
// exactly NoteHeight tall: listed at y 0.24 it rests on a floor at y 0. The notes are drawn in a plane
// turned 45 degrees about y, so they read well whether the camera looks along +x or along -z (the
// directions the courses run), and so their boxes stay narrow enough to drive between two of them.
#include <cmath>

#include "Generators.h"

namespace {
const float Pi = 3.14159265358979f;
const float NoteHeight = 0.48f;
const float Top = NoteHeight / 2;
const float Bottom = -NoteHeight / 2;

const glm::vec3 Gold(1.0f, 0.78f, 0.22f);
const glm::vec3 PaleGold(1.0f, 0.9f, 0.55f);
const glm::vec3 Ink(0.09f, 0.07f, 0.08f);
const glm::vec3 Blood(0.85f, 0.07f, 0.06f);
const glm::vec3 DarkRed(0.35f, 0.04f, 0.05f);

const UvRect Sheen{0, 0, 128, 128, 128, 128};
const float HeadTilt = 0.38f;  // radians: the head leans up to the right like an engraved note

struct NoteStyle {
    bool bad;
};

// The plane of the note: local x to the right, y up, z (thickness) out of the page.
glm::mat4 notePlane() {
    float c = std::sqrt(0.5f);
    return glm::mat4(c, 0, c, 0, 0, 1, 0, 0, -c, 0, c, 0, 0, 0, 0, 1);
}

// Maps a prism's outline (px, pz) onto the note plane (x, y) and its extrusion onto the thickness.
glm::mat4 flatToPlane() { return glm::mat4(1, 0, 0, 0, 0, 0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1); }

glm::vec3 headRadii() { return {0.072f, 0.052f, 0.05f}; }

/// Half the vertical extent of the tilted head.
float headHalfHeight() {
    glm::vec3 r = headRadii();
    return std::sqrt(std::pow(r.x * std::sin(HeadTilt), 2.0f) + std::pow(r.y * std::cos(HeadTilt), 2.0f));
}

float headHalfWidth() {
    glm::vec3 r = headRadii();
    return std::sqrt(std::pow(r.x * std::cos(HeadTilt), 2.0f) + std::pow(r.y * std::sin(HeadTilt), 2.0f));
}

void diamond(MeshBuilder& m, glm::vec3 r) {
    glm::vec3 p[6] = {{r.x, 0, 0}, {-r.x, 0, 0}, {0, r.y, 0}, {0, -r.y, 0}, {0, 0, r.z}, {0, 0, -r.z}};
    int faces[8][3] = {{0, 2, 4}, {4, 2, 1}, {1, 2, 5}, {5, 2, 0}, {0, 4, 3}, {4, 1, 3}, {1, 5, 3}, {5, 0, 3}};
    for (auto& f : faces) m.flatTriangle(p[f[0]], p[f[1]], p[f[2]], Sheen.at(0.2f, 0.2f), Sheen.at(0.8f, 0.3f), Sheen.at(0.5f, 0.9f));
}

/// Head centred at (x, y) in the plane; returns the x of the stem's right edge.
float head(MeshBuilder& m, const glm::mat4& plane, float x, float y, const NoteStyle& style) {
    m.transform = plane * glm::translate(glm::mat4(1), glm::vec3(x, y, 0)) * glm::rotate(glm::mat4(1), HeadTilt, glm::vec3(0, 0, 1));
    if (style.bad) {
        m.colour = Ink;
        diamond(m, headRadii() * glm::vec3(1.08f, 1.0f, 1.0f));
        // Red spikes along the diamond's rim make the bad notes bristle.
        m.colour = Blood;
        for (int i = 0; i < 4; ++i) {
            float a = Pi / 4 + Pi / 2 * i;
            glm::mat4 spike = glm::rotate(glm::mat4(1), a - Pi / 2, glm::vec3(0, 0, 1)) *
                              glm::translate(glm::mat4(1), glm::vec3(0, 0.035f, 0));
            m.transform = plane * glm::translate(glm::mat4(1), glm::vec3(x, y, 0)) *
                          glm::rotate(glm::mat4(1), HeadTilt, glm::vec3(0, 0, 1)) * spike;
            m.cylinder(0.016f, 0.0f, 0.035f, 6, Sheen, 0.0f);
        }
    } else {
        m.colour = Gold;
        m.ellipsoid(headRadii(), 18, 10, Sheen);
    }
    return x + headHalfWidth() - 0.004f;
}

void stem(MeshBuilder& m, const glm::mat4& plane, float right, float yFrom, const NoteStyle& style) {
    m.transform = plane;
    m.colour = style.bad ? DarkRed : PaleGold;
    m.box({right - 0.017f, yFrom, -0.014f}, {right, Top, 0.014f}, Sheen);
}

/// One flag hanging from the stem's top right; `drop` lowers it for the second flag of a sixteenth.
void flag(MeshBuilder& m, const glm::mat4& plane, float right, float drop, const NoteStyle& style) {
    std::vector<glm::vec2> outline;
    if (style.bad) {
        // Saw-toothed: the outer edge zigzags down to a sharp tip.
        outline = {{0, 0}, {0.05f, -0.02f}, {0.04f, -0.045f}, {0.085f, -0.07f}, {0.068f, -0.1f}, {0.1f, -0.15f},
                   {0.06f, -0.13f}, {0.05f, -0.09f}, {0.02f, -0.07f}, {0, -0.06f}};
    } else {
        outline = {{0, 0}, {0.025f, -0.025f}, {0.06f, -0.06f}, {0.085f, -0.11f}, {0.088f, -0.155f}, {0.072f, -0.205f},
                   {0.078f, -0.16f}, {0.07f, -0.12f}, {0.045f, -0.085f}, {0.015f, -0.065f}, {0, -0.06f}};
    }
    m.transform = plane * glm::translate(glm::mat4(1), glm::vec3(right - 0.004f, Top - drop, 0)) * flatToPlane();
    m.colour = style.bad ? Blood : Gold;
    m.prism(outline, -0.012f, 0.012f, [](glm::vec2 p) { return Sheen.at(0.5f + p.x * 3, 0.5f - p.y * 3); }, Sheen);
}

void beam(MeshBuilder& m, const glm::mat4& plane, float left, float right, const NoteStyle& style) {
    m.transform = plane;
    m.colour = style.bad ? Blood : Gold;
    m.box({left - 0.017f, Top - 0.045f, -0.013f}, {right, Top, 0.013f}, Sheen);
    if (style.bad) {
        // Teeth along the beam's top.
        for (int i = 0; i < 4; ++i) {
            float x = left + (right - left) * (i + 0.5f) / 4.0f - 0.008f;
            m.transform = plane * glm::translate(glm::mat4(1), glm::vec3(x, Top - 0.045f, 0)) *
                          glm::rotate(glm::mat4(1), Pi, glm::vec3(0, 0, 1));
            m.cylinder(0.012f, 0.0f, 0.03f, 6, Sheen, 0.0f);
        }
    }
}

/// Moves the finished note so that its bounding box is centred on the origin.
void centre(MeshBuilder& m) {
    glm::vec3 lo, hi;
    m.bounds(lo, hi);
    glm::vec3 shift = -(lo + hi) * 0.5f;
    for (MeshVertex& v : m.vertices) v.position += shift;
}

MeshBuilder note(int variant, const NoteStyle& style) {
    MeshBuilder m;
    glm::mat4 plane = notePlane();
    float headY = Bottom + headHalfHeight();
    if (variant == 3) {
        float r1 = head(m, plane, -0.065f, headY, style);
        float r2 = head(m, plane, 0.065f, headY + 0.012f, style);
        stem(m, plane, r1, headY, style);
        stem(m, plane, r2, headY + 0.012f, style);
        beam(m, plane, r1, r2, style);
    } else {
        float r = head(m, plane, 0.0f, headY, style);
        stem(m, plane, r, headY, style);
        flag(m, plane, r, 0.0f, style);
        if (variant == 2) flag(m, plane, r, 0.065f, style);
    }
    m.transform = glm::mat4(1);
    centre(m);
    return m;
}

Image noteTexture() {
    // Near-white so the vertex colours carry the gold and the red; a soft diagonal sheen gives life.
    Image img(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x) {
            float s = x / 128.0f, t = y / 128.0f;
            float band = 0.5f + 0.5f * std::sin((s + t) * 2 * Pi * 2);
            float v = 0.82f + 0.14f * band + 0.04f * fractalNoise(x * 0.15f, y * 0.15f, 3, 21);
            img.at(x, y) = glm::vec4(v, v, v * 0.97f, 1);
        }
    return img;
}
}  // namespace

void generateNotes(Output& out) {
    for (int variant = 1; variant <= 3; ++variant) {
        MeshBuilder good = note(variant, NoteStyle{false});
        out.model("BLENDER/Noten/goodnote" + std::to_string(variant) + ".dae", {&good});
        MeshBuilder bad = note(variant, NoteStyle{true});
        out.model("BLENDER/Noten/badnote" + std::to_string(variant) + ".dae", {&bad});
    }
    out.png("BLENDER/Noten/noteTexture.png", noteTexture());
}
