// The rock room's stage: a giant electric guitar lying flat, its top at y 0, and the plectrum that is the
// room's goal, with their textures.
//
// The guitar's first entry is everything one can drive on: body, neck and headstock as closed slabs. The
// body carries the spawn point (-2, 0) and the first good notes, the neck runs along +x (centre line
// z = -6) under the later notes and the bad ones, the headstock lies under the plectrum at (40, -6).
// Tuning pegs, knobs and the amplifiers around the stage are later entries, drawn but not collided with.
#include <algorithm>
#include <cmath>

#include "CourseDrops.h"
#include "Generators.h"
#include "Outline.h"
#include "TextRenderer.h"

namespace {
const float Pi = 3.14159265358979f;

const float CentreZ = -6.0f;
const glm::vec2 LowerBout(-14.0f, 0.0f);
const float LowerRadius = 10.5f;
const glm::vec2 UpperBout(-3.0f, 0.0f);
const float UpperRadius = 8.0f;
const float NeckStart = 4.2f;
const float NeckEnd = 37.2f;
const float NeckHalfWidth = 2.5f;
const std::vector<glm::vec2> HeadstockOutline = {{37.2f, -8.7f}, {44.2f, -9.6f}, {45.4f, -8.2f},
                                                 {45.6f, -3.8f}, {44.2f, -2.4f}, {37.2f, -3.3f}};

// guitartexture.jpg: 1024 x 1024, regions in pixels.
const int TexSize = 1024;
const float BodyPx = 28.0f;  // pixels per unit on the body
const float BodyX0 = -24.8f, BodyZ0 = -17.2f;
const UvRect BodySide{820, 240, 1024, 400, TexSize, TexSize};
const UvRect NeckSide{820, 420, 1024, 500, TexSize, TexSize};
const UvRect Chrome{820, 520, 1024, 600, TexSize, TexSize};
const UvRect GoldKnob{820, 610, 1024, 630, TexSize, TexSize};
const UvRect AmpFront{0, 820, 300, 1024, TexSize, TexSize};
const UvRect AmpTolex{320, 820, 480, 1024, TexSize, TexSize};
const float NeckPxX = 1024.0f / (NeckEnd - NeckStart), NeckPxZ = 32.0f, NeckRow0 = 640.0f;
const float HeadX0 = 37.2f, HeadZ0 = -9.8f, HeadPx = 23.5f, HeadCol0 = 820.0f;

glm::vec2 bodyUv(glm::vec2 p) {
    return {(p.x - BodyX0) * BodyPx / TexSize, 1.0f - (p.y - BodyZ0) * BodyPx / TexSize};
}
glm::vec2 neckUv(glm::vec2 p) {
    return {(p.x - NeckStart) * NeckPxX / TexSize, 1.0f - (NeckRow0 + (p.y - (CentreZ - NeckHalfWidth)) * NeckPxZ) / TexSize};
}
glm::vec2 headUv(glm::vec2 p) {
    return {(HeadCol0 + (p.x - HeadX0) * HeadPx) / TexSize, 1.0f - (p.y - HeadZ0) * HeadPx / TexSize};
}

std::vector<glm::vec2> bodyOutline() {
    std::vector<glm::vec2> local = twoBoutOutline(LowerBout, LowerRadius, UpperBout, UpperRadius, 44, 24);
    std::vector<glm::vec2> clipped = clipAtX(local, NeckStart);
    for (glm::vec2& p : clipped) p.y += CentreZ;
    return clipped;
}

std::vector<glm::vec2> neckOutline() {
    return {{NeckStart, CentreZ - NeckHalfWidth}, {NeckEnd, CentreZ - NeckHalfWidth}, {NeckEnd, CentreZ + NeckHalfWidth},
            {NeckStart, CentreZ + NeckHalfWidth}};
}

// Strings run from the tailpiece to the nut, fanning in slightly.
const float TailX = -15.2f;
float stringZ(int i, float x) {
    float t = (x - TailX) / (NeckEnd - TailX);
    float spacing = 0.52f + (0.42f - 0.52f) * t;
    return CentreZ + (i - 2.5f) * spacing;
}

/// Distance of the fret n from the nut, for a scale that puts fret 22 near the body.
float fretX(int n) { return NeckEnd - 44.75f * (1.0f - std::pow(2.0f, -n / 12.0f)); }

void paintBody(Image& img, const std::vector<glm::vec2>& outline) {
    for (int py = 0; py < 620; ++py)
        for (int px = 0; px < 818; ++px) {
            glm::vec2 w(BodyX0 + (px + 0.5f) / BodyPx, BodyZ0 + (py + 0.5f) / BodyPx);
            // Sunburst by distance to the edge, maple flame from noise.
            float edge = 100;
            for (size_t i = 0; i < outline.size(); ++i) {
                glm::vec2 a = outline[i], b = outline[(i + 1) % outline.size()], ab = b - a;
                float t = std::clamp(glm::dot(w - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
                edge = std::min(edge, glm::length(w - (a + ab * t)));
            }
            float flame = 0.5f + 0.5f * std::sin(w.x * 3.0f + fractalNoise(w.x * 0.3f, w.y * 2.0f, 4, 31) * 9.0f);
            glm::vec4 centre = mixColour(rgb(246, 178, 64), rgb(252, 206, 110), flame * 0.6f);
            glm::vec4 c = mixColour(centre, rgb(196, 62, 22), smoothstep01(2.0f, 5.5f, 9.0f - edge));
            c = mixColour(c, rgb(52, 10, 8), smoothstep01(6.0f, 8.7f, 9.0f - edge));
            if (edge < 0.28f) c = rgb(238, 226, 196);  // cream binding
            img.at(px, py) = glm::vec4(glm::vec3(c), 1);
        }
    auto toPx = [](glm::vec2 w) { return glm::vec2((w.x - BodyX0) * BodyPx, (w.y - BodyZ0) * BodyPx); };
    // Pickups with pole pieces, bridge and tailpiece, strings.
    for (float x : {-9.4f, -3.4f}) {
        glm::vec2 a = toPx({x - 0.95f, CentreZ - 1.7f}), b = toPx({x + 0.95f, CentreZ + 1.7f});
        img.fillRect(a.x - 6, a.y - 6, b.x + 6, b.y + 6, rgb(236, 224, 196));
        img.fillRect(a.x, a.y, b.x, b.y, rgb(18, 18, 20));
        for (int i = 0; i < 6; ++i)
            for (float dx : {-0.4f, 0.4f}) {
                glm::vec2 p = toPx({x + dx, stringZ(i, x)});
                img.fillCircle(p.x, p.y, 3.2f, rgb(200, 200, 205));
            }
    }
    for (auto [x, w] : {std::pair{-12.2f, 0.32f}, std::pair{TailX, 0.5f}}) {
        glm::vec2 a = toPx({x - w, CentreZ - 1.7f}), b = toPx({x + w, CentreZ + 1.7f});
        img.fillRect(a.x, a.y, b.x, b.y, rgb(205, 206, 212));
        img.fillRect(a.x, a.y + (b.y - a.y) * 0.45f, b.x, b.y - (b.y - a.y) * 0.45f, rgb(150, 150, 158));
    }
    for (int i = 0; i < 6; ++i) {
        glm::vec2 a = toPx({TailX, stringZ(i, TailX)}), b = toPx({NeckStart + 1.0f, stringZ(i, NeckStart + 1.0f)});
        img.line(a.x, a.y, b.x, b.y, 1.2f + 0.35f * i, rgb(222, 222, 228));
    }
    for (glm::vec2 k : {glm::vec2(-18.5f, -11.8f), glm::vec2(-15.0f, -14.2f), glm::vec2(-20.8f, -8.6f), glm::vec2(-17.6f, -15.0f)}) {
        glm::vec2 p = toPx(k);
        img.fillCircle(p.x, p.y, 15, rgb(40, 30, 20, 0.6f));
    }
}

void paintNeck(Image& img) {
    for (int py = 0; py < 160; ++py)
        for (int px = 0; px < TexSize; ++px) {
            float x = NeckStart + (px + 0.5f) / NeckPxX, z = CentreZ - NeckHalfWidth + (py + 0.5f) / NeckPxZ;
            float grain = fractalNoise(x * 0.8f, z * 6.0f, 4, 41);
            glm::vec4 c = mixColour(rgb(58, 32, 22), rgb(92, 54, 34), grain);
            if (std::fabs(z - CentreZ) > NeckHalfWidth - 0.14f) c = rgb(238, 226, 196);
            img.at(px, static_cast<int>(NeckRow0) + py) = glm::vec4(glm::vec3(c), 1);
        }
    auto toPx = [](float x, float z) { return glm::vec2((x - NeckStart) * NeckPxX, NeckRow0 + (z - (CentreZ - NeckHalfWidth)) * NeckPxZ); };
    for (int n : {3, 5, 7, 9, 15, 17, 19, 21}) {
        glm::vec2 p = toPx((fretX(n) + fretX(n - 1)) / 2, CentreZ);
        img.fillCircle(p.x, p.y, 9, rgb(236, 232, 220));
    }
    for (float dz : {-1.0f, 1.0f}) {
        glm::vec2 p = toPx((fretX(12) + fretX(11)) / 2, CentreZ + dz);
        img.fillCircle(p.x, p.y, 9, rgb(236, 232, 220));
    }
    for (int n = 1; n <= 22; ++n) {
        glm::vec2 a = toPx(fretX(n), CentreZ - NeckHalfWidth + 0.14f), b = toPx(fretX(n), CentreZ + NeckHalfWidth - 0.14f);
        img.line(a.x, a.y, b.x, b.y, 3.4f, rgb(206, 208, 214));
    }
    glm::vec2 nutA = toPx(NeckEnd - 0.25f, CentreZ - NeckHalfWidth), nutB = toPx(NeckEnd, CentreZ + NeckHalfWidth);
    img.fillRect(nutA.x, nutA.y, nutB.x, nutB.y, rgb(240, 236, 220));
    for (int i = 0; i < 6; ++i) {
        glm::vec2 a = toPx(NeckStart, stringZ(i, NeckStart)), b = toPx(NeckEnd, stringZ(i, NeckEnd));
        img.line(a.x, a.y, b.x, b.y, 1.4f + 0.4f * i, rgb(226, 226, 232));
    }
}

void paintHeadstockAndTrim(Image& img, TextRenderer& text) {
    img.fillRect(HeadCol0, 0, TexSize, 230, rgb(16, 14, 16));
    for (int py = 0; py < 230; ++py)
        for (int px = static_cast<int>(HeadCol0); px < TexSize; ++px) {
            float gloss = 0.08f * std::exp(-std::pow((px - HeadCol0 - py * 0.6f - 40) / 25.0f, 2.0f));
            img.at(px, py) += glm::vec4(gloss, gloss, gloss, 0);
        }
    float cx = HeadCol0 + (41.2f - HeadX0) * HeadPx, cy = (CentreZ - HeadZ0) * HeadPx;
    text.draw(img, "Tonalwayfarer", cx, cy + 7, 19, rgb(232, 190, 90), 1);
    // Sides: cream binding over dark cherry; neck wood; chrome and gold for the hardware.
    for (int py = 240; py < 400; ++py)
        for (int px = 820; px < TexSize; ++px) {
            float t = (py - 240) / 160.0f;
            glm::vec4 c = t < 0.12f ? rgb(238, 226, 196) : mixColour(rgb(120, 24, 16), rgb(40, 8, 6), t);
            img.at(px, py) = c;
        }
    for (int py = 420; py < 500; ++py)
        for (int px = 820; px < TexSize; ++px)
            img.at(px, py) = mixColour(rgb(150, 92, 50), rgb(110, 64, 34), fractalNoise(px * 0.05f, py * 0.3f, 3, 51));
    for (int py = 520; py < 600; ++py)
        for (int px = 820; px < TexSize; ++px) {
            float t = (py - 520) / 80.0f;
            img.at(px, py) = mixColour(rgb(240, 240, 246), rgb(110, 112, 120), std::fabs(std::sin(t * Pi * 1.5f)));
        }
    img.fillRect(820, 610, TexSize, 630, rgb(214, 170, 70));
    // Amplifier front: grille cloth with a gold logo plate; tolex for the cabinet sides.
    for (int py = 820; py < TexSize; ++py)
        for (int px = 0; px < 300; ++px) {
            bool weave = ((px / 3) + (py / 3)) % 2 == 0;
            img.at(px, py) = weave ? rgb(52, 44, 36) : rgb(34, 30, 26);
        }
    img.fillRect(0, 820, 300, 836, rgb(12, 12, 12));
    img.fillRect(0, 1008, 300, TexSize, rgb(12, 12, 12));
    img.fillRect(95, 846, 205, 872, rgb(214, 176, 80));
    text.draw(img, "TONAL", 150, 866, 18, rgb(30, 20, 12), 1);
    for (int py = 820; py < TexSize; ++py)
        for (int px = 320; px < 480; ++px) img.at(px, py) = glm::vec4(glm::vec3(rgb(22, 22, 24)) * (0.8f + 0.2f * hashNoise(px, py, 61)), 1);
}

Image guitarTexture(const std::vector<glm::vec2>& outline, TextRenderer& text) {
    Image img(TexSize, TexSize, rgb(30, 20, 16));
    paintBody(img, outline);
    paintNeck(img);
    paintHeadstockAndTrim(img, text);
    for (glm::vec4& p : img.pixels) p.a = 1;
    return img;
}

MeshBuilder guitarStage(const std::vector<glm::vec2>& body) {
    MeshBuilder m;
    m.keepClear = RockDropPoints;
    m.prism(body, -1.6f, 0.0f, bodyUv, BodySide);
    m.prism(neckOutline(), -0.9f, 0.0f, neckUv, NeckSide);
    m.prism(HeadstockOutline, -0.7f, 0.0f, headUv, BodySide);
    return m;
}

MeshBuilder guitarHardware() {
    MeshBuilder m;
    // Tuning pegs, three a side, sticking out of the headstock's edges below its top.
    for (int i = 0; i < 3; ++i) {
        float x = 39.0f + 2.0f * i;
        for (float side : {-1.0f, 1.0f}) {
            float edge = side < 0 ? -9.0f - 0.12f * i : -3.0f + 0.12f * i;
            glm::mat4 along = glm::rotate(glm::mat4(1), side * Pi / 2, glm::vec3(1, 0, 0));
            m.transform = glm::translate(glm::mat4(1), glm::vec3(x, -0.35f, edge)) * along;
            m.cylinder(0.18f, 0.0f, 1.0f, 10, Chrome);
            m.transform = glm::translate(glm::mat4(1), glm::vec3(x, -0.35f, edge + side * 1.0f)) * along;
            m.cylinder(0.45f, 0.0f, 0.25f, 12, Chrome);
        }
    }
    // Control knobs: low enough to drive over in the picture.
    for (glm::vec2 k : {glm::vec2(-18.5f, -11.8f), glm::vec2(-15.0f, -14.2f), glm::vec2(-20.8f, -8.6f), glm::vec2(-17.6f, -15.0f)}) {
        m.transform = glm::translate(glm::mat4(1), glm::vec3(k.x, 0.0f, k.y));
        m.cylinder(0.45f, 0.0f, 0.16f, 16, GoldKnob, 0.38f);
    }
    m.transform = glm::mat4(1);
    return m;
}

MeshBuilder amplifiers() {
    // Two stacks behind the guitar and one beyond the headstock: scenery, not part of the stage.
    MeshBuilder m;
    struct Stack {
        glm::vec3 base;
        float turn;
    };
    for (Stack s : {Stack{{-8.0f, -6.0f, -26.0f}, 0.2f}, Stack{{16.0f, -6.0f, -24.0f}, -0.15f}, Stack{{58.0f, -6.0f, -14.0f}, -1.2f},
                    Stack{{-30.0f, -6.0f, 10.0f}, 2.6f}}) {
        for (int level = 0; level < 2; ++level) {
            m.transform = glm::translate(glm::mat4(1), s.base + glm::vec3(0, level * 4.2f, 0)) *
                          glm::rotate(glm::mat4(1), s.turn, glm::vec3(0, 1, 0));
            glm::vec3 lo(-3.0f, 0.0f, -1.6f), hi(3.0f, 4.1f, 1.6f);
            m.box(lo, hi, AmpTolex);
            // The grille faces +z, towards the stage.
            m.quad({lo.x + 0.1f, lo.y + 0.1f, hi.z + 0.02f}, {hi.x - 0.1f, lo.y + 0.1f, hi.z + 0.02f},
                   {hi.x - 0.1f, hi.y - 0.1f, hi.z + 0.02f}, {lo.x + 0.1f, hi.y - 0.1f, hi.z + 0.02f}, AmpFront.at(0, 1),
                   AmpFront.at(1, 1), AmpFront.at(1, 0), AmpFront.at(0, 0));
        }
    }
    m.transform = glm::mat4(1);
    return m;
}

// The plectrum stands upright facing -x, the way the player arrives along the neck.
const float PickHalfHeight = 0.3f;

std::vector<glm::vec2> pickOutline() {
    // Convex hull of a wide top circle and a small tip circle: the classic pick shape, tip down.
    std::vector<glm::vec2> pts;
    for (int i = 0; i < 64; ++i) {
        float a = 2 * Pi * i / 64;
        pts.push_back({0.22f * std::cos(a), 0.08f + 0.22f * std::sin(a)});
        pts.push_back({0.045f * std::cos(a), -PickHalfHeight + 0.045f + 0.045f * std::sin(a)});
    }
    std::sort(pts.begin(), pts.end(), [](glm::vec2 a, glm::vec2 b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
    std::vector<glm::vec2> hull;
    auto cross = [](glm::vec2 o, glm::vec2 a, glm::vec2 b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); };
    for (int pass = 0; pass < 2; ++pass) {
        size_t start = hull.size();
        for (glm::vec2 p : pts) {
            while (hull.size() >= start + 2 && cross(hull[hull.size() - 2], hull.back(), p) <= 0) hull.pop_back();
            hull.push_back(p);
        }
        hull.pop_back();
        std::reverse(pts.begin(), pts.end());
    }
    // Thin the hull to a moderate number of points.
    std::vector<glm::vec2> out;
    for (size_t i = 0; i < hull.size(); i += 2) out.push_back(hull[i]);
    return out;
}

const int PickTex = 256;
}  // namespace

MeshBuilder plectrum() {
    MeshBuilder m;
    // Outline (px, pz) -> (z, y), extrusion -> x: a proper rotation, so windings keep facing out.
    m.transform = glm::mat4(0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1);
    UvRect face{0, 0, PickTex, PickTex, PickTex, PickTex};
    UvRect edge{0, 0, 16, 16, PickTex, PickTex};
    m.prism(pickOutline(), -0.04f, 0.04f, [&](glm::vec2 p) { return face.at(0.5f + p.x / 0.62f, 0.5f - (p.y - 0.0f) / 0.62f); }, edge);
    m.transform = glm::mat4(1);
    return m;
}

/// The plectrum's printed face: deep purple pearl with a gold bolt and stars. Also the overlay icon.
Image plectrumArt(int size) {
    Image img(size, size);
    float s = size / 256.0f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            float pearl = fractalNoise(x * 0.03f / s, y * 0.03f / s, 5, 71);
            float swirl = 0.5f + 0.5f * std::sin((x + y) * 0.04f / s + pearl * 8.0f);
            img.at(x, y) = mixColour(rgb(40, 10, 70), rgb(120, 60, 170), swirl * 0.7f);
        }
    img.fillRect(0, 0, 16 * s, 16 * s, rgb(214, 176, 80));
    glm::vec4 gold = rgb(250, 206, 90);
    std::vector<glm::vec2> bolt = {{140, 30}, {84, 132}, {124, 132}, {100, 226}, {176, 104}, {134, 104}, {168, 30}};
    for (glm::vec2& p : bolt) p *= s;
    img.fillPolygon(bolt, gold);
    for (int i = 0; i < 5; ++i) {
        float a = 2 * Pi * i / 5 + 0.3f;
        img.fillCircle((128 + 92 * std::cos(a)) * s, (128 + 92 * std::sin(a)) * s, 7 * s, gold);
    }
    img.ring(128 * s, 128 * s, 112 * s, 4 * s, gold);
    return img;
}

void generateRockStage(Output& out) {
    TextRenderer text(out.fontPath);
    std::vector<glm::vec2> body = bodyOutline();
    MeshBuilder stage = guitarStage(body);
    MeshBuilder hardware = guitarHardware();
    MeshBuilder amps = amplifiers();
    out.model("BLENDER/Guitar/guitar.dae", {&stage, &hardware, &amps});
    out.jpg("BLENDER/Guitar/guitartexture.jpg", guitarTexture(body, text));
    MeshBuilder pick = plectrum();
    out.model("BLENDER/Plectrum/plectrum.dae", {&pick});
    out.jpg("BLENDER/Plectrum/ledzeppelinPlectrumUV.jpg", plectrumArt(PickTex));
}
