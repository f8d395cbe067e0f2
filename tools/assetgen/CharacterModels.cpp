// The two vehicles: the character (a blocky figure on a four-wheel board) and the droid (a domed head on
// one ball wheel), their wheels, the character's texture atlas and the droid's normal map.
#include <algorithm>
#include <cmath>
#include <functional>

#include "Generators.h"

namespace {
const float Pi = 3.14159265358979f;

// The game hangs the character's wheels 0.09297 below the body's origin and 0.05 diagonally from it, and
// the body box is the mesh height less 0.15. With the mesh spanning CharacterBottom..CharacterTop the box
// reaches down to -BoxHalfHeight, so a wheel of WheelRadius touches the floor the box rests on.
const float CharacterBottom = -0.068f;
const float CharacterTop = 0.336f;
const float WheelDrop = 0.09297f;
const float BoxHalfHeight = ((CharacterTop - CharacterBottom) - 0.15f) * 0.5f;
const float WheelRadius = BoxHalfHeight - WheelDrop;  // 0.034: front and back wheels just miss each other
const float WheelWidth = 0.02f;

// The droid's mesh spans 0..DroidTop; its ball, centred on the origin, must reach the box's floor.
const float DroidTop = 0.39f;
const float BallRadius = (DroidTop - 0.15f) * 0.5f;

// Character atlas: 4 x 4 cells of 64 pixels.
const int AtlasSize = 256;
const int Cell = 64;
enum AtlasCell {
    Skin, Face, Hair, ShirtPrint,
    Jeans, Shoes, GripTape, BoardSide,
    Tread, Hub, Metal, Shirt,
    Beanie, Hands, Sole, Spare
};

UvRect cell(AtlasCell c) {
    int cx = c % 4, cy = c / 4;
    return UvRect{cx * Cell + 3.0f, cy * Cell + 3.0f, cx * Cell + Cell - 3.0f, cy * Cell + Cell - 3.0f, AtlasSize,
                  AtlasSize};
}

/// A box whose six faces (+z, -z, +x, -x, +y, -y) take their own atlas cells.
void boxFaces(MeshBuilder& m, glm::vec3 lo, glm::vec3 hi, AtlasCell pz, AtlasCell nz, AtlasCell px, AtlasCell nx,
              AtlasCell py, AtlasCell ny) {
    glm::vec3 p[8];
    for (int i = 0; i < 8; ++i) p[i] = glm::vec3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    auto face = [&](int a, int b, int c, int d, AtlasCell k) {
        UvRect r = cell(k);
        m.quad(p[a], p[b], p[c], p[d], r.at(0, 1), r.at(1, 1), r.at(1, 0), r.at(0, 0));
    };
    face(4, 5, 7, 6, pz);
    face(1, 0, 2, 3, nz);
    face(5, 1, 3, 7, px);
    face(0, 4, 6, 2, nx);
    face(6, 7, 3, 2, py);
    face(0, 1, 5, 4, ny);
}

void box(MeshBuilder& m, glm::vec3 lo, glm::vec3 hi, AtlasCell all) { boxFaces(m, lo, hi, all, all, all, all, all, all); }

std::vector<glm::vec2> stadium(float halfLength, float halfWidth, int arcSegments) {
    std::vector<glm::vec2> pts;
    float straight = halfLength - halfWidth;
    for (int i = 0; i <= arcSegments; ++i) {
        float a = -Pi / 2 + Pi * i / arcSegments;
        pts.push_back({straight + halfWidth * std::cos(a), halfWidth * std::sin(a)});
    }
    for (int i = 0; i <= arcSegments; ++i) {
        float a = Pi / 2 + Pi * i / arcSegments;
        pts.push_back({-straight + halfWidth * std::cos(a), halfWidth * std::sin(a)});
    }
    return pts;
}

MeshBuilder characterBody() {
    MeshBuilder m;
    // Board: a rounded deck with trucks underneath.
    UvRect grip = cell(GripTape);
    m.prism(stadium(0.15f, 0.07f, 8), -0.06f, -0.035f,
            [&](glm::vec2 p) { return grip.at((p.x + 0.15f) / 0.3f, (p.y + 0.07f) / 0.14f); }, cell(BoardSide));
    box(m, {-0.05f, CharacterBottom, -0.024f}, {-0.02f, -0.06f, 0.024f}, Metal);
    box(m, {0.02f, CharacterBottom, -0.024f}, {0.05f, -0.06f, 0.024f}, Metal);
    // Feet, legs, body, arms.
    for (float side : {1.0f, -1.0f}) {
        float z0 = side > 0 ? 0.012f : -0.045f, z1 = side > 0 ? 0.045f : -0.012f;
        boxFaces(m, {-0.03f, -0.035f, z0}, {0.045f, -0.014f, z1}, Shoes, Shoes, Shoes, Shoes, Shoes, Sole);
        float l0 = side > 0 ? 0.014f : -0.042f, l1 = side > 0 ? 0.042f : -0.014f;
        box(m, {-0.022f, -0.014f, l0}, {0.022f, 0.09f, l1}, Jeans);
        float a0 = side > 0 ? 0.05f : -0.072f, a1 = side > 0 ? 0.072f : -0.05f;
        box(m, {-0.015f, 0.115f, a0}, {0.015f, 0.2f, a1}, Shirt);
        box(m, {-0.013f, 0.09f, a0 + 0.002f}, {0.013f, 0.115f, a1 - 0.002f}, Hands);
    }
    boxFaces(m, {-0.03f, 0.09f, -0.05f}, {0.03f, 0.205f, 0.05f}, Shirt, Shirt, ShirtPrint, Shirt, Shirt, Shirt);
    box(m, {-0.012f, 0.205f, -0.012f}, {0.012f, 0.215f, 0.012f}, Skin);
    // Head facing +x (the forward direction at heading 0) under a beanie.
    boxFaces(m, {-0.042f, 0.215f, -0.042f}, {0.042f, 0.295f, 0.042f}, Skin, Skin, Face, Hair, Hair, Skin);
    box(m, {-0.046f, 0.285f, -0.046f}, {0.046f, CharacterTop, 0.046f}, Beanie);
    return m;
}

MeshBuilder characterWheel() {
    // A disc rolling about z (the body's side axis at heading 0): tread around, hub on both faces.
    MeshBuilder m;
    m.transform = glm::mat4(1, 0, 0, 0, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1);  // cylinder axis y -> z
    m.cylinder(WheelRadius, -WheelWidth / 2, WheelWidth / 2, 20, cell(Tread));
    // Re-map the caps onto the hub picture: the cylinder gave them the tread cell.
    UvRect hub = cell(Hub);
    for (MeshVertex& v : m.vertices) {
        if (std::fabs(v.normal.z) > 0.99f) {
            v.uv = hub.at(0.5f + 0.5f * v.position.x / WheelRadius, 0.5f - 0.5f * v.position.y / WheelRadius);
        }
    }
    return m;
}

/// The upper half of an ellipsoid standing on y = 0, closed by a flat disc. Each quad takes the colour that
/// `paint` gives the direction through its middle (x forward, y up) and has corners of its own, so painted
/// marks keep sharp edges; the normals stay those of the smooth shell. The disc takes `colour`.
void dome(MeshBuilder& m, glm::vec3 radii, int segments, int rings, const UvRect& uv,
          const std::function<glm::vec3(glm::vec3)>& paint) {
    auto unitAt = [&](float r, float s) {
        float phi = 0.5f * Pi * r / rings, theta = 2 * Pi * s / segments;
        return glm::vec3(std::sin(phi) * std::cos(theta), std::cos(phi), -std::sin(phi) * std::sin(theta));
    };
    const glm::vec3 disc = m.colour;
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            m.colour = paint(glm::normalize(unitAt(r + 0.5f, s + 0.5f)));
            unsigned corner[4];
            const int dr[4] = {0, 0, 1, 1}, ds[4] = {0, 1, 1, 0};
            for (int k = 0; k < 4; ++k) {
                glm::vec3 unit = unitAt(static_cast<float>(r + dr[k]), static_cast<float>(s + ds[k]));
                corner[k] = m.vertex(unit * radii, glm::normalize(unit / radii),
                                     uv.at(static_cast<float>(s + ds[k]) / segments, 0.5f * (r + dr[k]) / rings));
            }
            // corner: 0 top-left, 1 top-right, 2 bottom-right, 3 bottom-left; the top ring is a point.
            if (r != 0) m.triangle(corner[0], corner[3], corner[1]);
            m.triangle(corner[1], corner[3], corner[2]);
        }
    m.colour = disc;
    unsigned centre = m.vertex(glm::vec3(0), glm::vec3(0, -1, 0), uv.at(0.5f, 0.75f));
    std::vector<unsigned> rim;
    for (int s = 0; s <= segments; ++s) {
        float theta = 2 * Pi * s / segments;
        rim.push_back(m.vertex(glm::vec3(std::cos(theta) * radii.x, 0, -std::sin(theta) * radii.z), glm::vec3(0, -1, 0),
                               uv.at(0.5f + 0.25f * std::cos(theta), 0.75f + 0.25f * std::sin(theta))));
    }
    for (int s = 0; s < segments; ++s) m.triangle(centre, rim[s + 1], rim[s]);
}

const glm::vec3 DroidWhite(0.96f, 0.95f, 0.92f);
const glm::vec3 DroidOrange(0.95f, 0.45f, 0.1f);
const glm::vec3 DroidGrey(0.55f, 0.56f, 0.6f);
const glm::vec3 LensBlack(0.05f, 0.05f, 0.07f);
const glm::vec3 VisorBlue(0.1f, 0.2f, 0.42f);
const glm::vec3 TailRed(0.85f, 0.1f, 0.08f);

/// The head's paint, given the direction from its centre (x forward, y up). A round head reads the same from
/// every side, and the follow camera sees it from behind and a little above, where the collar hides all below
/// the orange band: above the band a red tail-light bar marks the back, an orange stripe runs from it over the
/// crown into an arrowhead that points the way the droid drives, and a blue visor wraps the front round the
/// lens. All of it is colour on the shell, so the head keeps its outline and the body its box.
glm::vec3 droidHeadPaint(glm::vec3 d) {
    const float elevation = std::asin(std::clamp(d.y, -1.0f, 1.0f));
    const float azimuth = std::atan2(d.z, d.x);  // 0 straight ahead, +-Pi straight back
    const float AboveBand = 0.5f;
    if (elevation < AboveBand) return DroidWhite;
    // The crown seen from above: (x, z) of the unit shell.
    const float ahead = d.x, side = std::fabs(d.z);
    const float TipX = 0.6f, HeadBaseX = 0.1f, HeadHalfWidth = 0.36f, ShaftHalfWidth = 0.1f;
    const bool arrowHead = ahead >= HeadBaseX && ahead <= TipX && side <= HeadHalfWidth * (TipX - ahead) / (TipX - HeadBaseX);
    const bool shaft = ahead < HeadBaseX && side <= ShaftHalfWidth;
    if (arrowHead || shaft) return DroidOrange;
    if (Pi - std::fabs(azimuth) < 0.55f && elevation < 0.72f) return TailRed;
    if (std::fabs(azimuth) < 1.35f && elevation < 0.95f) return VisorBlue;
    return DroidWhite;
}

MeshBuilder droidBody() {
    MeshBuilder m;
    UvRect whole{0, 0, 256, 256, 256, 256};
    const float headBase = 0.125f;
    m.colour = DroidWhite;
    m.transform = glm::translate(glm::mat4(1), glm::vec3(0, headBase, 0));
    // A multiple of four segments puts corners straight ahead and to the sides, where the shell is widest.
    dome(m, {0.1f, 0.085f, 0.1f}, 48, 16, whole, droidHeadPaint);
    // An orange band and a grey collar make the head read as a separate, turning part.
    m.colour = DroidOrange;
    m.transform = glm::translate(glm::mat4(1), glm::vec3(0, headBase + 0.035f, 0));
    m.torus(0.093f, 0.008f, 28, 6, whole);
    m.colour = DroidGrey;
    m.transform = glm::translate(glm::mat4(1), glm::vec3(0, headBase, 0));
    m.torus(0.098f, 0.006f, 28, 6, whole);
    // Main lens and a small one, looking forward (+x).
    m.colour = LensBlack;
    m.transform = glm::translate(glm::mat4(1), glm::vec3(0.083f, headBase + 0.048f, 0.0f));
    m.ellipsoid({0.03f, 0.026f, 0.026f}, 14, 8, whole);
    m.transform = glm::translate(glm::mat4(1), glm::vec3(0.078f, headBase + 0.018f, -0.04f));
    m.ellipsoid({0.012f, 0.012f, 0.012f}, 10, 6, whole);
    m.colour = DroidGrey;
    m.transform = glm::translate(glm::mat4(1), glm::vec3(0.07f, headBase + 0.048f, 0.0f));
    m.torus(0.0f + 0.027f, 0.005f, 14, 5, whole);
    // Two antennas; the taller one sets the top of the mesh, which sizes the ball below.
    m.colour = DroidGrey;
    m.transform = glm::translate(glm::mat4(1), glm::vec3(-0.025f, headBase + 0.07f, 0.03f));
    m.cylinder(0.004f, 0.0f, DroidTop - headBase - 0.07f, 6, whole);
    m.transform = glm::translate(glm::mat4(1), glm::vec3(-0.03f, headBase + 0.065f, -0.025f));
    m.cylinder(0.003f, 0.0f, 0.1f, 6, whole);
    m.transform = glm::mat4(1);
    return m;
}

MeshBuilder droidBall() {
    // Each quad carries a flat colour (own vertices) so the orange rings stay crisp on a coarse sphere.
    MeshBuilder m;
    const int segments = 36, rings = 18;
    const glm::vec3 axes[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    auto point = [&](int r, int s) {
        float phi = Pi * r / rings, theta = 2 * Pi * s / segments;
        return glm::vec3(std::sin(phi) * std::cos(theta), std::cos(phi), -std::sin(phi) * std::sin(theta));
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            glm::vec3 c = glm::normalize(point(r, s) + point(r + 1, s + 1) + point(r, s + 1) + point(r + 1, s));
            float nearest = 10;
            for (const glm::vec3& a : axes) nearest = std::min(nearest, std::acos(std::clamp(glm::dot(c, a), -1.0f, 1.0f)));
            bool ring = nearest > 0.42f && nearest < 0.62f;
            bool dot = nearest < 0.2f;
            m.colour = ring ? DroidOrange : (dot ? DroidGrey : DroidWhite);
            glm::vec3 corners[4] = {point(r, s), point(r + 1, s), point(r + 1, s + 1), point(r, s + 1)};
            glm::vec2 uvs[4] = {{static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings},
                                {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r + 1) / rings},
                                {static_cast<float>(s + 1) / segments, 1.0f - static_cast<float>(r + 1) / rings},
                                {static_cast<float>(s + 1) / segments, 1.0f - static_cast<float>(r) / rings}};
            unsigned idx[4];
            for (int k = 0; k < 4; ++k) idx[k] = m.vertex(corners[k] * BallRadius, corners[k], uvs[k]);
            if (r != 0) m.triangle(idx[0], idx[1], idx[3]);
            if (r != rings - 1) m.triangle(idx[3], idx[1], idx[2]);
        }
    return m;
}

Image characterAtlas() {
    Image img(AtlasSize, AtlasSize, rgb(255, 255, 255));
    auto paintCell = [&](AtlasCell c, auto&& colourAt) {
        int cx = (c % 4) * Cell, cy = (c / 4) * Cell;
        for (int y = 0; y < Cell; ++y)
            for (int x = 0; x < Cell; ++x) {
                glm::vec4 c = colourAt(x / float(Cell), y / float(Cell), x, y);
                img.at(cx + x, cy + y) = glm::vec4(glm::vec3(c), 1.0f);
            }
    };
    auto grain = [](int x, int y, int seed, float amount) { return 1.0f - amount + amount * fractalNoise(x * 0.2f, y * 0.2f, 3, seed); };
    glm::vec4 skin = rgb(238, 190, 152), hair = rgb(96, 58, 30);
    paintCell(Skin, [&](float, float, int x, int y) { return skin * grain(x, y, 1, 0.08f); });
    paintCell(Hands, [&](float, float, int x, int y) { return skin * grain(x, y, 2, 0.1f); });
    paintCell(Face, [&](float, float t, int x, int y) { return t < 0.18f ? hair * grain(x, y, 3, 0.3f) : skin * grain(x, y, 3, 0.05f); });
    paintCell(Hair, [&](float s, float, int x, int y) {
        float strand = 0.75f + 0.25f * std::sin(s * 40.0f + fractalNoise(x * 0.1f, y * 0.3f, 2, 4) * 6.0f);
        return hair * strand;
    });
    paintCell(Shirt, [&](float, float, int x, int y) { return rgb(205, 40, 52) * grain(x, y, 5, 0.12f); });
    paintCell(ShirtPrint, [&](float, float, int x, int y) { return rgb(205, 40, 52) * grain(x, y, 6, 0.12f); });
    paintCell(Jeans, [&](float s, float, int x, int y) {
        glm::vec4 c = rgb(52, 84, 150) * grain(x, y, 7, 0.25f);
        return std::fabs(s - 0.5f) < 0.03f ? c * 0.7f : c;
    });
    paintCell(Shoes, [&](float, float t, int x, int y) { return t > 0.8f ? rgb(240, 240, 240) : rgb(35, 35, 40) * grain(x, y, 8, 0.2f); });
    paintCell(Sole, [&](float, float, int x, int y) { return rgb(230, 230, 225) * grain(x, y, 9, 0.1f); });
    paintCell(GripTape, [&](float, float, int x, int y) { return rgb(45, 45, 48) * (0.7f + 0.3f * hashNoise(x, y, 10)); });
    paintCell(BoardSide, [&](float, float t, int x, int y) {
        float ply = std::fmod(t * 7.0f, 1.0f) < 0.5f ? 1.0f : 0.78f;
        return rgb(214, 168, 110) * ply * grain(x, y, 11, 0.1f);
    });
    paintCell(Tread, [&](float s, float, int, int) { return rgb(40, 40, 46) * (std::fmod(s * 12.0f, 1.0f) < 0.2f ? 0.6f : 1.0f); });
    paintCell(Hub, [&](float s, float t, int, int) {
        float r = std::hypot(s - 0.5f, t - 0.5f) * 2.0f;
        float a = std::atan2(t - 0.5f, s - 0.5f);
        if (r > 0.72f) return rgb(40, 40, 46);
        if (r < 0.18f) return rgb(190, 190, 196);
        bool spoke = std::fabs(std::sin(a * 2.5f)) < 0.35f;
        return spoke ? rgb(250, 200, 40) : rgb(120, 90, 20);
    });
    paintCell(Metal, [&](float, float t, int, int) { return mixColour(rgb(210, 212, 220), rgb(120, 122, 130), t); });
    paintCell(Beanie, [&](float, float t, int x, int y) {
        glm::vec4 c = t > 0.75f ? rgb(250, 200, 40) : rgb(35, 110, 190);
        return c * (0.85f + 0.15f * std::sin(x * 1.2f)) * grain(x, y, 12, 0.1f);
    });
    paintCell(Spare, [&](float, float, int, int) { return rgb(255, 255, 255); });

    // Face details on the face cell: eyes, brows, smile, cheeks.
    float fx = (Face % 4) * Cell, fy = (Face / 4) * Cell;
    for (float ex : {20.0f, 44.0f}) {
        img.fillCircle(fx + ex, fy + 28, 6.0f, rgb(255, 255, 255));
        img.fillCircle(fx + ex, fy + 29, 3.6f, rgb(40, 30, 25));
        img.fillCircle(fx + ex + 1.2f, fy + 27.5f, 1.2f, rgb(255, 255, 255));
        img.line(fx + ex - 6, fy + 19, fx + ex + 5, fy + 18, 2.2f, hair);
        img.fillCircle(fx + ex + (ex < 32 ? -4.0f : 4.0f), fy + 41, 4.0f, rgb(240, 140, 130, 0.5f));
    }
    for (int i = 0; i < 12; ++i) {
        float a0 = 0.15f * Pi + 0.7f * Pi * i / 12, a1 = 0.15f * Pi + 0.7f * Pi * (i + 1) / 12;
        img.line(fx + 32 + 11 * std::cos(a0), fy + 38 + 7 * std::sin(a0), fx + 32 + 11 * std::cos(a1),
                 fy + 38 + 7 * std::sin(a1), 2.4f, rgb(150, 50, 50));
    }
    // A white eighth note printed on the shirt front.
    float px = (ShirtPrint % 4) * Cell, py = (ShirtPrint / 4) * Cell;
    img.fillCircle(px + 26, py + 44, 7.5f, rgb(255, 255, 255));
    img.line(px + 32.5f, py + 44, px + 32.5f, py + 14, 3.0f, rgb(255, 255, 255));
    img.line(px + 32.5f, py + 15, px + 42, py + 27, 3.2f, rgb(255, 255, 255));
    // A yellow flash on the grip tape.
    float gx = (GripTape % 4) * Cell, gy = (GripTape / 4) * Cell;
    img.fillPolygon({{gx + 8, gy + 36}, {gx + 30, gy + 22}, {gx + 30, gy + 30}, {gx + 56, gy + 24}, {gx + 34, gy + 42},
                     {gx + 34, gy + 34}},
                    rgb(250, 200, 40));
    return img;
}

/// BB-style ball panels: circular grooves and seams, as heights for the normal map.
Image droidHeightField() {
    const int size = 256;
    Image h(size, size, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float s = x / float(size), t = y / float(size);
            float height = 0.6f;
            // Panel circles, three around and two high, repeating seamlessly.
            for (int i = 0; i < 4; ++i)
                for (int j = 0; j < 3; ++j) {
                    float cx = (i + 0.5f * (j % 2)) / 3.0f, cy = (j + 0.5f) / 2.5f;
                    float dx = std::fabs(s - cx);
                    dx = std::min(dx, 1.0f - dx) * 3.0f;
                    float d = std::hypot(dx, (t - cy) * 2.5f);
                    height -= 0.35f * std::exp(-std::pow((d - 0.34f) / 0.025f, 2.0f));
                    height -= 0.25f * std::exp(-std::pow((d - 0.22f) / 0.02f, 2.0f));
                }
            // Latitude seam and small rivets.
            height -= 0.3f * std::exp(-std::pow((t - 0.5f) / 0.006f, 2.0f));
            float rv = std::fmod(s * 24.0f, 1.0f) - 0.5f, rt = (t - 0.46f) * 24.0f;
            height += 0.3f * std::exp(-(rv * rv + rt * rt) * 20.0f);
            h.at(x, y) = glm::vec4(glm::vec3(height), 1);
        }
    return h;
}
}  // namespace

void generateCharacters(Output& out) {
    MeshBuilder body = characterBody();
    out.model("BLENDER/Character/player.dae", {&body});
    MeshBuilder wheel = characterWheel();
    out.model("BLENDER/Character/wheel.dae", {&wheel});
    MeshBuilder droid = droidBody();
    out.model("BLENDER/Character/droid.dae", {&droid});
    MeshBuilder ball = droidBall();
    out.model("BLENDER/Character/wheel1.dae", {&ball});
    out.png("BLENDER/Character/characterTexture.png", characterAtlas());
    out.png("wheel.png", Image::normalMapFromHeight(droidHeightField(), 2.0f));
    out.png("BLENDER/Gameinformation/white.png", Image(64, 64, glm::vec4(1)));
}
