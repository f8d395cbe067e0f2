// The classic room's course: a giant cello lying on its back (six parts, all placed at the origin), the
// three surface tiles that make the stepping path, a wooden island inside the path's bend, the golden
// mini cello that is the room's goal, and their textures and embossed normal maps.
//
// The cello lies along an axis turned 14 degrees from +x so that its fingerboard points at the first
// tile; in that frame u runs along the instrument (tail at -u, neck at +u) and v across it. The spawn
// (-2, 0) and the room's first notes lie on the top plate (y 0); the fingerboard (y 0.6) carries the
// player over the end of the body to tile 1 (top 1.22), and the tiles step down and up again.
#include <algorithm>
#include <cmath>

#include "CourseDrops.h"
#include "Generators.h"
#include "Outline.h"
#include "TextRenderer.h"

namespace {
const float Pi = 3.14159265358979f;

const glm::vec2 FrameOrigin(-19.5f, -10.271f);
const float FrameAngle = 14.0f * Pi / 180.0f;

const glm::vec2 LowerBout(-12.0f, 0.0f);
const float LowerRadius = 14.0f;
const glm::vec2 UpperBout(14.0f, 0.0f);
const float UpperRadius = 14.5f;
const float PlateTop = 0.0f, PlateBottom = -0.3f, BoxBottom = -2.8f;
const float BoardStart = 19.0f, BoardEnd = 34.0f, BoardTop = 0.6f, BoardBottom = -2.0f;

// Tiles: half sizes along x and z, and the height of the top above the tile's origin.
struct TileShape {
    float halfX, halfZ, top;
};
const TileShape Tiles[3] = {{1.15f, 1.2f, 0.0f}, {1.0f, 1.0f, 0.0f}, {1.3f, 1.25f, 0.2f}};
const float TileThickness = 0.35f;

// cello.jpg, 1024 x 1024: the top plate in the frame's (u, v), then maple and ebony strips.
const int TexSize = 1024;
const float PlatePx = 18.6f, PlateU0 = -26.5f, PlateV0 = -17.0f;
const UvRect Maple{0, 660, 1024, 840, TexSize, TexSize};
const UvRect Ebony{0, 860, 700, 1024, TexSize, TexSize};
const UvRect BridgeWood{720, 860, 1024, 1024, TexSize, TexSize};

glm::vec2 toWorld(glm::vec2 uv) {
    glm::vec2 axis(std::cos(FrameAngle), std::sin(FrameAngle)), side(-axis.y, axis.x);
    return FrameOrigin + axis * uv.x + side * uv.y;
}
glm::vec2 toFrame(glm::vec2 w) {
    glm::vec2 axis(std::cos(FrameAngle), std::sin(FrameAngle)), side(-axis.y, axis.x);
    return {glm::dot(w - FrameOrigin, axis), glm::dot(w - FrameOrigin, side)};
}
glm::vec2 plateUv(glm::vec2 world) {
    glm::vec2 f = toFrame(world);
    return {(f.x - PlateU0) * PlatePx / TexSize, 1.0f - (f.y - PlateV0) * PlatePx / TexSize};
}

std::vector<glm::vec2> bodyFrameOutline(float inset) {
    return twoBoutOutline(LowerBout, LowerRadius - inset, UpperBout, UpperRadius - inset, 48, 40);
}

/// A quad strip in the frame: u0..u1, half widths w0 (at u0) and w1 (at u1), in world (x, z).
std::vector<glm::vec2> frameTrapezoid(float u0, float u1, float w0, float w1) {
    return place({{u0, -w0}, {u1, -w1}, {u1, w1}, {u0, w0}}, FrameOrigin, FrameAngle);
}

MeshBuilder celloSoundBox() {
    MeshBuilder m;
    m.prism(place(bodyFrameOutline(0.25f), FrameOrigin, FrameAngle), BoxBottom, PlateBottom, plateUv, Maple);
    return m;
}

MeshBuilder celloEndPin() {
    MeshBuilder m;
    // Points out of the tail, along -u.
    glm::vec2 tail = toWorld({LowerBout.x - LowerRadius + 0.7f, 0});
    m.transform = glm::translate(glm::mat4(1), glm::vec3(tail.x, -1.4f, tail.y)) *
                  glm::rotate(glm::mat4(1), -(Pi / 2 + FrameAngle), glm::vec3(0, 1, 0)) *
                  glm::rotate(glm::mat4(1), Pi / 2, glm::vec3(1, 0, 0));
    m.cylinder(0.5f, 0.0f, 1.2f, 14, Ebony);
    m.cylinder(0.12f, 0.0f, 4.0f, 8, BridgeWood, 0.02f);
    m.transform = glm::mat4(1);
    return m;
}

MeshBuilder celloTopPlate() {
    MeshBuilder m;
    m.keepClear = ClassicDropPoints;
    m.prism(place(bodyFrameOutline(0.0f), FrameOrigin, FrameAngle), PlateBottom, PlateTop, plateUv, Maple);
    return m;
}

MeshBuilder celloFingerboard() {
    MeshBuilder m;
    m.prism(frameTrapezoid(BoardStart, BoardEnd, 1.9f, 1.5f), BoardBottom, BoardTop,
            [](glm::vec2 w) { glm::vec2 f = toFrame(w); return Ebony.at((f.x - BoardStart) / (BoardEnd - BoardStart), 0.5f + f.y / 4.0f); },
            Ebony);
    return m;
}

MeshBuilder celloScroll() {
    // The pegbox and scroll hang below the end of the neck, out of the way of the path to the tiles.
    MeshBuilder m;
    glm::vec2 end = toWorld({BoardEnd + 0.4f, 0});
    glm::mat4 base = glm::translate(glm::mat4(1), glm::vec3(end.x, -1.9f, end.y)) *
                     glm::rotate(glm::mat4(1), -FrameAngle, glm::vec3(0, 1, 0));
    m.transform = base * glm::rotate(glm::mat4(1), Pi / 2, glm::vec3(1, 0, 0));
    m.torus(0.9f, 0.32f, 20, 8, Maple);
    m.torus(0.45f, 0.26f, 16, 8, Maple);
    for (int i = 0; i < 4; ++i) {
        float u = -1.6f + 0.5f * i;
        float side = i % 2 ? 1.0f : -1.0f;
        m.transform = base * glm::translate(glm::mat4(1), glm::vec3(u, 0.9f, 0)) *
                      glm::rotate(glm::mat4(1), side * Pi / 2, glm::vec3(1, 0, 0));
        m.cylinder(0.14f, 0.0f, 1.9f, 8, Ebony);
        m.transform = base * glm::translate(glm::mat4(1), glm::vec3(u, 0.9f, side * 1.9f)) *
                      glm::rotate(glm::mat4(1), side * Pi / 2, glm::vec3(1, 0, 0));
        m.cylinder(0.34f, 0.0f, 0.18f, 10, Ebony);
    }
    m.transform = glm::mat4(1);
    return m;
}

MeshBuilder celloBridge() {
    MeshBuilder m;
    m.prism(frameTrapezoid(2.6f, 3.2f, 3.4f, 3.4f), PlateTop - 0.1f, 0.7f,
            [](glm::vec2 w) { glm::vec2 f = toFrame(w); return BridgeWood.at(0.5f + f.y / 7.0f, 0.5f); }, BridgeWood);
    return m;
}

MeshBuilder celloTailpiece() {
    MeshBuilder m;
    m.prism(frameTrapezoid(-9.5f, 1.2f, 1.0f, 1.6f), PlateTop - 0.1f, 0.3f,
            [](glm::vec2 w) { glm::vec2 f = toFrame(w); return Ebony.at((f.x + 9.5f) / 10.7f, 0.5f + f.y / 3.2f); }, Ebony);
    return m;
}

std::vector<glm::vec2> roundedRect(float x0, float z0, float x1, float z1, float r) {
    std::vector<glm::vec2> pts;
    glm::vec2 centres[4] = {{x1 - r, z0 + r}, {x1 - r, z1 - r}, {x0 + r, z1 - r}, {x0 + r, z0 + r}};
    for (int c = 0; c < 4; ++c)
        for (int i = 0; i <= 4; ++i) {
            float a = -Pi / 2 + Pi / 2 * c + Pi / 2 * i / 4;
            pts.push_back(centres[c] + r * glm::vec2(std::cos(a), std::sin(a)));
        }
    return pts;
}

MeshBuilder island() {
    MeshBuilder m;
    m.keepClear = ClassicDropPoints;
    const float x0 = 32.6f, z0 = -9.3f, x1 = 44.2f, z1 = -6.2f;
    m.prism(roundedRect(x0, z0, x1, z1, 0.8f), -0.5f, 0.3f,
            [&](glm::vec2 p) { return Maple.at((p.x - x0) / (x1 - x0), (p.y - z0) / (z1 - z0)); }, Maple);
    return m;
}

MeshBuilder tile(int surface) {
    const TileShape& s = Tiles[surface - 1];
    MeshBuilder m;
    for (const TilePlacement& t : ClassicTiles)
        if (t.surface == surface)
            for (glm::vec2 p : ClassicDropPoints) m.keepClear.push_back(p - glm::vec2(t.position.x, t.position.z));
    UvRect wood{0, 0, 512, 512, 512, 512};
    UvRect edge{0, 0, 512, 24, 512, 512};
    // Corners and side midpoints: the extra points give the triangulation room to keep its inner edges
    // away from the notes that land on the tile.
    std::vector<glm::vec2> rect = {{-s.halfX, -s.halfZ}, {0, -s.halfZ}, {s.halfX, -s.halfZ}, {s.halfX, 0},
                                   {s.halfX, s.halfZ},   {0, s.halfZ},  {-s.halfX, s.halfZ}, {-s.halfX, 0}};
    m.prism(rect, s.top - TileThickness, s.top,
            [&](glm::vec2 p) { return wood.at((p.x + s.halfX) / (2 * s.halfX), (p.y + s.halfZ) / (2 * s.halfZ)); }, edge);
    return m;
}

}  // namespace

MeshBuilder miniCello() {
    // The goal: a golden cello standing upright, facing +x, centred on its origin, 0.75 tall.
    MeshBuilder m;
    const float scale = 0.0082f;  // frame units to metres: the body is 0.45 long
    std::vector<glm::vec2> outline = bodyFrameOutline(0.0f);
    std::vector<glm::vec2> upright;
    for (glm::vec2 p : outline) upright.push_back({p.y * scale, (p.x + 26.0f) * scale - 0.375f});
    // Outline (px, pz) -> (z, y), extrusion -> x.
    m.transform = glm::mat4(0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1);
    m.colour = glm::vec3(1.0f, 0.86f, 0.5f);
    m.prism(upright, -0.05f, 0.05f,
            [&](glm::vec2 p) {
                glm::vec2 f(((p.y + 0.375f) / scale) - 26.0f, p.x / scale);
                return glm::vec2((f.x - PlateU0) * PlatePx / TexSize, 1.0f - (f.y - PlateV0) * PlatePx / TexSize);
            },
            Maple);
    m.transform = glm::mat4(1);
    m.colour = glm::vec3(0.25f, 0.2f, 0.18f);
    float neckBase = 55.0f * scale - 0.375f - 0.02f;
    m.box({-0.03f, neckBase, -0.02f}, {0.06f, 0.3f, 0.02f}, Ebony);
    m.colour = glm::vec3(1.0f, 0.86f, 0.5f);
    m.transform = glm::translate(glm::mat4(1), glm::vec3(0.0f, 0.33f, 0.0f));
    m.ellipsoid({0.035f, 0.045f, 0.03f}, 12, 8, Maple);
    m.transform = glm::mat4(1);
    // Centre vertically: the box of the item counts the origin.
    glm::vec3 lo, hi;
    m.bounds(lo, hi);
    for (MeshVertex& v : m.vertices) v.position.y -= (lo.y + hi.y) * 0.5f;
    return m;
}

namespace {

void fHole(Image& img, glm::vec2 (*toPx)(glm::vec2), float side) {
    // An elongated S from the waist's upper end to its lower end, with round eyes and notches.
    std::vector<glm::vec2> path;
    for (int i = 0; i <= 24; ++i) {
        float t = i / 24.0f;
        float u = -1.2f + 8.4f * t;
        float v = side * (4.3f + 0.9f * std::sin((t - 0.5f) * Pi) * (side > 0 ? 1.0f : -1.0f));
        path.push_back(toPx({u, v}));
    }
    glm::vec4 ink = rgb(14, 8, 4);
    for (size_t i = 0; i + 1 < path.size(); ++i) {
        float t = i / 24.0f;
        float width = PlatePx * (0.3f + 0.35f * std::sin(t * Pi));
        img.line(path[i].x, path[i].y, path[i + 1].x, path[i + 1].y, width, ink);
    }
    img.fillCircle(path.front().x, path.front().y, PlatePx * 0.6f, ink);
    img.fillCircle(path.back().x, path.back().y, PlatePx * 0.6f, ink);
    glm::vec2 mid = path[12];
    img.line(mid.x, mid.y - PlatePx * 0.5f, mid.x, mid.y + PlatePx * 0.5f, PlatePx * 0.12f, ink);
}

glm::vec2 platePx(glm::vec2 f) { return {(f.x - PlateU0) * PlatePx, (f.y - PlateV0) * PlatePx}; }

Image celloTexture() {
    Image img(TexSize, TexSize, rgb(40, 20, 10));
    std::vector<glm::vec2> outline = bodyFrameOutline(0.0f);
    for (int py = 0; py < 650; ++py)
        for (int px = 0; px < TexSize; ++px) {
            glm::vec2 f(PlateU0 + (px + 0.5f) / PlatePx, PlateV0 + (py + 0.5f) / PlatePx);
            float edge = 100;
            for (size_t i = 0; i < outline.size(); ++i) {
                glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()], ab = b - a;
                float t = std::clamp(glm::dot(f - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                edge = std::min(edge, glm::length(f - (a + ab * t)));
            }
            // Spruce grain runs along the instrument; varnish darkens towards the edge.
            float grain = 0.5f + 0.5f * std::sin(f.y * 9.0f + fractalNoise(f.x * 0.15f, f.y * 0.8f, 4, 81) * 5.0f);
            glm::vec4 c = mixColour(rgb(214, 124, 44), rgb(176, 84, 26), grain * 0.6f);
            c = mixColour(c, rgb(110, 46, 16), 0.85f * smoothstep01(1.8f, 0.2f, edge));
            if (std::fabs(edge - 0.55f) < 0.08f || std::fabs(edge - 0.85f) < 0.08f) c = rgb(30, 16, 8);  // purfling
            img.at(px, py) = glm::vec4(glm::vec3(c), 1);
        }
    fHole(img, platePx, 1.0f);
    fHole(img, platePx, -1.0f);
    // Flamed maple for the ribs, the back and the island.
    for (int py = 660; py < 840; ++py)
        for (int px = 0; px < TexSize; ++px) {
            float flame = 0.5f + 0.5f * std::sin(py * 0.25f + fractalNoise(px * 0.01f, py * 0.05f, 4, 83) * 7.0f);
            img.at(px, py) = mixColour(rgb(170, 80, 30), rgb(220, 130, 60), flame);
        }
    for (int py = 860; py < TexSize; ++py)
        for (int px = 0; px < 700; ++px)
            img.at(px, py) = mixColour(rgb(18, 14, 14), rgb(44, 36, 34), fractalNoise(px * 0.02f, py * 0.3f, 3, 85));
    for (int py = 860; py < TexSize; ++py)
        for (int px = 720; px < TexSize; ++px)
            img.at(px, py) = mixColour(rgb(226, 190, 140), rgb(200, 160, 110), fractalNoise(px * 0.05f, py * 0.2f, 3, 87));
    return img;
}

Image woodSurface() {
    // Pale maple planks: five boards across, grain along them, darker joints.
    const int size = 512;
    Image img(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int board = y / (size / 5);
            float by = (y % (size / 5)) / float(size / 5);
            float grain = fractalNoise(x * 0.01f + board * 7.3f, y * 0.12f, 5, 91 + board);
            float rings = 0.5f + 0.5f * std::sin(grain * 28.0f);
            glm::vec4 c = mixColour(rgb(232, 196, 142), rgb(196, 150, 96), rings * 0.7f);
            c *= 0.92f + 0.08f * hashNoise(board, 3, 93);
            if (by < 0.03f || by > 0.97f) c = rgb(120, 80, 44);
            img.at(x, y) = glm::vec4(glm::vec3(c), 1);
        }
    return img;
}

void blur(Image& img, int radius, int passes) {
    for (int p = 0; p < passes; ++p)
        for (int axis = 0; axis < 2; ++axis) {
            Image src = img;
            for (int y = 0; y < img.height; ++y)
                for (int x = 0; x < img.width; ++x) {
                    glm::vec4 sum(0);
                    for (int k = -radius; k <= radius; ++k) {
                        int sx = std::clamp(axis == 0 ? x + k : x, 0, img.width - 1);
                        int sy = std::clamp(axis == 1 ? y + k : y, 0, img.height - 1);
                        sum += src.at(sx, sy);
                    }
                    img.at(x, y) = sum / float(2 * radius + 1);
                }
        }
}

/// A recessed frame around every emblem, so the tiles read as panels.
void panelFrame(Image& h) {
    h.fillRect(14, 14, h.width - 14.0f, 24, glm::vec4(0, 0, 0, 1));
    h.fillRect(14, h.height - 24.0f, h.width - 14.0f, h.height - 14.0f, glm::vec4(0, 0, 0, 1));
    h.fillRect(14, 14, 24, h.height - 14.0f, glm::vec4(0, 0, 0, 1));
    h.fillRect(h.width - 24.0f, 14, h.width - 14.0f, h.height - 14.0f, glm::vec4(0, 0, 0, 1));
}

Image trumpetHeights() {
    Image h(512, 512, glm::vec4(0.3f, 0.3f, 0.3f, 1));
    panelFrame(h);
    glm::vec4 up(1, 1, 1, 1);
    // Bell flaring to the right, main pipe, the loop below, three valves and the mouthpiece.
    std::vector<glm::vec2> bell;
    for (int i = 0; i <= 20; ++i) {
        float t = i / 20.0f;
        float r = 10 + 70 * std::pow(t, 3.0f);
        bell.push_back({300 + 150 * t, 210 - r});
    }
    for (int i = 20; i >= 0; --i) {
        float t = i / 20.0f;
        float r = 10 + 70 * std::pow(t, 3.0f);
        bell.push_back({300 + 150 * t, 210 + r});
    }
    h.fillPolygon(bell, up);
    h.line(90, 210, 310, 210, 20, up);
    h.line(150, 300, 330, 300, 18, up);
    h.ring(330, 255, 45, 18, up);
    h.fillRect(120, 200, 150, 310, glm::vec4(0.3f, 0.3f, 0.3f, 1));
    h.ring(150, 255, 45, 18, up);
    h.fillRect(150, 200, 200, 310, glm::vec4(0.3f, 0.3f, 0.3f, 1));
    h.line(150, 300, 330, 300, 18, up);
    h.line(150, 210, 310, 210, 20, up);
    for (int i = 0; i < 3; ++i) {
        float x = 205 + 36 * i;
        h.fillRect(x - 12, 170, x + 12, 330, up);
        h.fillCircle(x, 160, 16, up);
    }
    h.fillRect(60, 202, 92, 218, up);
    h.fillCircle(58, 210, 14, up);
    blur(h, 3, 2);
    return h;
}

Image guitarHeights() {
    Image h(512, 512, glm::vec4(0.3f, 0.3f, 0.3f, 1));
    panelFrame(h);
    glm::vec4 up(1, 1, 1, 1), low(0.15f, 0.15f, 0.15f, 1);
    // An acoustic guitar, neck to the upper right: body bouts, sound hole, neck, headstock, bridge.
    h.fillCircle(190, 330, 105, up);
    h.fillCircle(260, 250, 80, up);
    h.fillCircle(230, 290, 70, up);
    h.ring(230, 285, 34, 10, low);
    h.fillCircle(230, 285, 22, low);
    h.line(270, 240, 420, 100, 34, up);
    h.fillPolygon({{400, 90}, {440, 50}, {475, 85}, {435, 125}}, up);
    h.line(150, 370, 185, 335, 14, low);
    for (int i = 0; i < 6; ++i) {
        float o = -12.5f + 5 * i;
        h.line(165 + o, 355 + o, 450 + o, 70 + o, 1.6f, glm::vec4(1.3f, 1.3f, 1.3f, 1));
    }
    blur(h, 2, 2);
    return h;
}

Image titleHeights(TextRenderer& text) {
    Image h(512, 512, glm::vec4(0.3f, 0.3f, 0.3f, 1));
    panelFrame(h);
    glm::vec4 up(1, 1, 1, 1);
    for (int i = 0; i < 5; ++i) h.line(50, 170 + 16.0f * i, 462, 170 + 16.0f * i, 3, up);
    h.fillCircle(120, 218, 12, up);
    h.line(131, 218, 131, 150, 5, up);
    h.fillCircle(300, 186, 12, up);
    h.line(311, 186, 311, 120, 5, up);
    h.line(311, 122, 340, 145, 6, up);
    text.draw(h, "Tonalwayfarer", 256, 330, 58, up, 1);
    text.draw(h, "~ classic ~", 256, 400, 34, up, 1);
    blur(h, 2, 2);
    return h;
}
}  // namespace

/// The classic room's goal as an overlay icon: a cello on a warm card.
Image celloIcon(int size) {
    Image img(size, size, rgb(250, 236, 206));
    std::vector<glm::vec2> outline = bodyFrameOutline(0.0f);
    float s = size / 256.0f;
    std::vector<glm::vec2> pts;
    for (glm::vec2 p : outline) pts.push_back({128 * s + p.y * 3.2f * s, 240 * s - (p.x + 26.0f) * 3.2f * s});
    img.line(128 * s, 70 * s, 128 * s, 14 * s, 12 * s, rgb(30, 20, 16));
    img.fillCircle(128 * s, 14 * s, 9 * s, rgb(120, 60, 20));
    img.fillPolygon(pts, rgb(190, 96, 32));
    img.line(128 * s, 200 * s, 128 * s, 96 * s, 9 * s, rgb(30, 20, 16));
    for (float side : {-1.0f, 1.0f}) img.line(128 * s + side * 20 * s, 150 * s, 128 * s + side * 16 * s, 120 * s, 4 * s, rgb(20, 10, 6));
    img.line(108 * s, 168 * s, 148 * s, 168 * s, 5 * s, rgb(230, 200, 150));
    return img;
}

void generateClassicStage(Output& out) {
    TextRenderer text(out.fontPath);
    MeshBuilder soundBox = celloSoundBox(), endPin = celloEndPin();
    out.model("BLENDER/Classic_Map/cello.dae", {&soundBox, &endPin});
    MeshBuilder board = celloFingerboard(), scroll = celloScroll();
    out.model("BLENDER/Classic_Map/cellogriff.dae", {&board, &scroll});
    MeshBuilder plate = celloTopPlate();
    out.model("BLENDER/Classic_Map/cellofront.dae", {&plate});
    MeshBuilder bridge = celloBridge();
    out.model("BLENDER/Classic_Map/cellomiddle.dae", {&bridge});
    MeshBuilder tailpiece = celloTailpiece();
    out.model("BLENDER/Classic_Map/celloback.dae", {&tailpiece});
    MeshBuilder space = island();
    out.model("BLENDER/Classic_Map/cellospace.dae", {&space});
    for (int i = 0; i < 3; ++i) {
        MeshBuilder t = tile(i + 1);
        out.model("BLENDER/Classic_Map/surfaces/surface" + std::to_string(i + 1) + ".dae", {&t});
    }
    MeshBuilder item = miniCello();
    out.model("BLENDER/Classic_Map/specialItem.dae", {&item});
    out.jpg("BLENDER/Classic_Map/cello.jpg", celloTexture());
    out.jpg("BLENDER/NormalMapping/wood_surface.jpg", woodSurface());
    out.png("BLENDER/NormalMapping/trompete.png", Image::normalMapFromHeight(trumpetHeights(), 3.0f));
    out.png("BLENDER/NormalMapping/guitar_normal.png", Image::normalMapFromHeight(guitarHeights(), 3.0f));
    out.png("BLENDER/NormalMapping/tonalwayfarer_normal.png", Image::normalMapFromHeight(titleHeights(text), 3.0f));
    out.jpg("BLENDER/NormalMapping/default_normal.jpg", Image(64, 64, rgb(128, 128, 255)), 100);
}
