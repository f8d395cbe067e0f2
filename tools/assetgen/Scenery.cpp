// What surrounds the courses: the sky sphere (shared by both rooms) with a panorama for each room, and the
// two cinema screens. The sphere is drawn unlit, from inside, with back faces culled, so its triangles
// face inwards; its radius stays well inside the camera's far plane of 1200.
#include <algorithm>
#include <cmath>

#include "Generators.h"

namespace {
const float Pi = 3.14159265358979f;
const float SkyRadius = 500.0f;
const int PanoramaWidth = 2048, PanoramaHeight = 1024;

MeshBuilder skySphere() {
    MeshBuilder m;
    const int segments = 48, rings = 24;
    std::vector<unsigned> grid;
    for (int r = 0; r <= rings; ++r) {
        float phi = Pi * r / rings;
        for (int s = 0; s <= segments; ++s) {
            // u grows from +x towards +z: seen from inside, looking along +x, that is to the right.
            float theta = 2 * Pi * s / segments;
            glm::vec3 dir(std::sin(phi) * std::cos(theta), std::cos(phi), std::sin(phi) * std::sin(theta));
            grid.push_back(m.vertex(dir * SkyRadius, -dir, {static_cast<float>(s) / segments, 1.0f - static_cast<float>(r) / rings}));
        }
    }
    int row = segments + 1;
    auto inward = [&](unsigned a, unsigned b, unsigned c) {
        glm::vec3 pa = m.vertices[a].position, pb = m.vertices[b].position, pc = m.vertices[c].position;
        glm::vec3 n = glm::cross(pb - pa, pc - pa);
        if (glm::dot(n, pa + pb + pc) > 0) std::swap(b, c);
        m.triangle(a, b, c);
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            unsigned a = grid[r * row + s], b = grid[r * row + s + 1];
            unsigned c = grid[(r + 1) * row + s + 1], d = grid[(r + 1) * row + s];
            if (r != 0) inward(a, d, b);
            if (r != rings - 1) inward(b, d, c);
        }
    return m;
}

/// Direction angles of a panorama pixel: azimuth from +x towards +z and elevation above the horizon.
void panoramaAngles(int px, int py, float& azimuth, float& elevation) {
    azimuth = 2 * Pi * (px + 0.5f) / PanoramaWidth;
    elevation = Pi / 2 - Pi * (py + 0.5f) / PanoramaHeight;
}

float angleDistance(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 2 * Pi);
    return std::min(d, 2 * Pi - d);
}

struct Crowd {
    glm::vec3 people;  ///< silhouette colour
    glm::vec3 rim;     ///< light caught on shoulders, or the seat backs of a hall
    bool standing;     ///< a standing crowd raises hands and phones; a seated one sits in red seats
    float nearRadius;  ///< head radius in pixels in the nearest row
    int seed;
};

/// Rows of people from elevation `top` (far, small) down to `bottom` (near, large), far rows first so
/// nearer people overlap them. Every shape is drawn twice across the seam, so the panorama wraps.
void drawCrowd(Image& img, const Crowd& crowd, float top, float bottom) {
    const float pxPerRadian = PanoramaHeight / Pi;
    const int rows = 16;
    auto wrapped = [&](auto&& draw, float x) {
        draw(x);
        if (x < 80) draw(x + PanoramaWidth);
        if (x > PanoramaWidth - 80) draw(x - PanoramaWidth);
    };
    for (int r = 0; r < rows; ++r) {
        float f = static_cast<float>(r) / rows;
        float el = top + (bottom - top) * std::pow(f, 1.4f);
        float y = (Pi / 2 - el) * pxPerRadian;
        float radius = 2.0f + (crowd.nearRadius - 2.0f) * f;
        int people = static_cast<int>(PanoramaWidth / (radius * 2.6f));
        for (int i = 0; i < people; ++i) {
            float jitter = hashNoise(i, r, crowd.seed) - 0.5f;
            float x = (i + 0.5f + jitter * 0.5f) * PanoramaWidth / people;
            float shade = 0.7f + 0.6f * hashNoise(i, r + 100, crowd.seed);
            glm::vec4 body(crowd.people * shade, 1);
            float bob = radius * 0.4f * hashNoise(i, r + 200, crowd.seed);
            wrapped([&](float cx) {
                if (!crowd.standing) img.fillRect(cx - radius * 1.3f, y - radius * 0.6f, cx + radius * 1.3f, y + radius * 3.0f,
                                                  glm::vec4(crowd.rim * (0.8f + 0.3f * shade), 1));
                img.fillRect(cx - radius * 1.1f, y + radius * 0.8f - bob, cx + radius * 1.1f, y + radius * 4.0f, body);
                img.fillCircle(cx, y - bob, radius, body);
                if (crowd.standing) {
                    img.line(cx - radius * 1.1f, y + radius * 0.9f - bob, cx + radius * 1.1f, y + radius * 0.9f - bob,
                             std::max(1.0f, radius * 0.25f), glm::vec4(crowd.rim, 0.8f));
                    if (hashNoise(i, r + 300, crowd.seed) > 0.7f) {
                        float side = hashNoise(i, r + 400, crowd.seed) > 0.5f ? 1.0f : -1.0f;
                        float hx = cx + side * radius * 1.8f, hy = y - radius * 2.8f - bob;
                        img.line(cx + side * radius, y + radius - bob, hx, hy, radius * 0.5f, body);
                        if (hashNoise(i, r + 500, crowd.seed) > 0.6f)
                            img.fillCircle(hx, hy - radius * 0.4f, std::max(1.0f, radius * 0.35f), glm::vec4(0.85f, 0.9f, 1.0f, 1));
                    }
                }
            }, x);
        }
    }
}

Image rockPanorama() {
    Image img(PanoramaWidth, PanoramaHeight);
    struct Beam {
        float azimuth, lean;
        glm::vec3 colour;
    };
    const Beam beams[] = {{0.3f, 0.25f, {0.9f, 0.2f, 1.0f}}, {1.1f, -0.3f, {0.2f, 0.6f, 1.0f}}, {1.9f, 0.35f, {1.0f, 0.3f, 0.5f}},
                          {2.6f, -0.2f, {0.3f, 1.0f, 0.7f}}, {3.4f, 0.3f, {1.0f, 0.7f, 0.2f}}, {4.2f, -0.35f, {0.6f, 0.3f, 1.0f}},
                          {5.0f, 0.2f, {0.2f, 0.8f, 1.0f}}, {5.7f, -0.25f, {1.0f, 0.2f, 0.3f}}};
    for (int py = 0; py < PanoramaHeight; ++py)
        for (int px = 0; px < PanoramaWidth; ++px) {
            float az, el;
            panoramaAngles(px, py, az, el);
            float u = az / (2 * Pi);
            glm::vec3 c = glm::mix(glm::vec3(0.16f, 0.06f, 0.22f), glm::vec3(0.02f, 0.02f, 0.07f), smoothstep01(0.0f, 1.2f, el));
            if (el > 0.55f) {
                // Lighting truss: a dark grid with lamps at its crossings.
                float gu = std::fmod(u * 48.0f, 1.0f), gv = std::fmod((el - 0.55f) * 10.0f, 1.0f);
                if (gu < 0.06f || gv < 0.08f) c = glm::vec3(0.05f, 0.05f, 0.07f);
                float lu = std::fmod(u * 24.0f, 1.0f) - 0.5f, lv = std::fmod((el - 0.55f) * 5.0f, 1.0f) - 0.5f;
                float lamp = std::exp(-(lu * lu + lv * lv) * 60.0f);
                c += glm::vec3(1.0f, 0.9f, 0.7f) * lamp * 1.2f;
            }
            for (const Beam& b : beams) {
                if (el < -0.05f || el > 0.95f) continue;
                float centre = b.azimuth + b.lean * (0.95f - el);
                float width = 0.03f + 0.09f * (0.95f - el);
                float d = angleDistance(az, centre);
                float glow = std::exp(-std::pow(d / width, 2.0f)) * smoothstep01(-0.05f, 0.3f, el) * 0.55f;
                c += b.colour * glow;
            }
            // Haze over the stage and the stands around the arena.
            float haze = fractalNoise(u * 32.0f, el * 6.0f, 4, 101, 32);
            c += glm::vec3(0.25f, 0.1f, 0.35f) * haze * std::exp(-el * el * 18.0f) * 0.6f;
            if (el > 0.04f && el < 0.2f) {
                float tiers = std::fmod((el - 0.04f) * 40.0f, 1.0f);
                c *= tiers < 0.15f ? 0.5f : 0.9f;
                if (hashNoise(px / 3, py / 3, 103) > 0.985f) c += glm::vec3(1.0f, 0.95f, 0.8f) * 0.8f;
            }
            if (el <= -0.5f) c = glm::mix(glm::vec3(0.03f, 0.02f, 0.05f), glm::vec3(0.08f, 0.03f, 0.1f), fractalNoise(u * 64, el * 8, 3, 109, 64));
            img.at(px, py) = glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1);
        }
    Crowd crowd{{0.07f, 0.04f, 0.1f}, {0.45f, 0.25f, 0.6f}, true, 13.0f, 105};
    drawCrowd(img, crowd, 0.03f, -0.5f);
    return img;
}

Image classicPanorama() {
    Image img(PanoramaWidth, PanoramaHeight);
    for (int py = 0; py < PanoramaHeight; ++py)
        for (int px = 0; px < PanoramaWidth; ++px) {
            float az, el;
            panoramaAngles(px, py, az, el);
            float u = az / (2 * Pi);
            glm::vec3 c;
            if (el > 0.62f) {
                // Coffered ceiling in cream and gold.
                float cu = std::fmod(u * 36.0f, 1.0f), cv = std::fmod((el - 0.62f) * 9.0f, 1.0f);
                bool rib = cu < 0.12f || cv < 0.12f;
                c = rib ? glm::vec3(0.85f, 0.68f, 0.32f) : glm::vec3(0.93f, 0.86f, 0.72f) * (0.8f + 0.2f * cv);
            } else if (el > 0.1f) {
                // Walls of red velvet with two gilded balconies.
                float velvet = 0.85f + 0.15f * std::sin(u * 2 * Pi * 180.0f);
                c = glm::vec3(0.55f, 0.09f, 0.1f) * velvet;
                for (float rail : {0.2f, 0.38f, 0.52f}) {
                    float d = std::fabs(el - rail);
                    if (d < 0.018f) c = glm::vec3(0.9f, 0.72f, 0.3f) * (0.8f + 0.2f * std::sin(u * 2 * Pi * 360.0f));
                    else if (d < 0.03f && el < rail) c *= 0.55f;
                }
                float boxes = std::fmod(u * 40.0f, 1.0f);
                if (el > 0.22f && el < 0.36f && boxes > 0.15f && boxes < 0.85f) c *= 0.45f;
                float lamp = std::fmod(u * 40.0f, 1.0f) - 0.5f;
                float lampV = el - 0.44f;
                c += glm::vec3(1.0f, 0.85f, 0.55f) * std::exp(-(lamp * lamp * 200.0f + lampV * lampV * 2500.0f)) * 0.9f;
            } else if (el > -0.02f) {
                // The stage front: warm wood panels.
                c = glm::vec3(0.5f, 0.3f, 0.15f) * (0.8f + 0.2f * fractalNoise(u * 200.0f, el * 50.0f, 3, 121, 200));
            } else {
                // Rows of red seats and the audience.
                float rowPhase = std::fmod(std::log(0.02f - el + 0.001f) * -14.0f, 1.0f);
                c = rowPhase < 0.6f ? glm::vec3(0.55f, 0.08f, 0.1f) : glm::vec3(0.22f, 0.05f, 0.05f);
                if (el < -0.75f) c = glm::vec3(0.35f, 0.2f, 0.1f) * (0.8f + 0.2f * fractalNoise(u * 300.0f, el * 30.0f, 3, 125, 300));
            }
            // Chandeliers: warm glows hanging below the ceiling.
            for (int k = 0; k < 6; ++k) {
                float d = angleDistance(az, 2 * Pi * (k + 0.5f) / 6.0f);
                float dv = el - 0.58f;
                float glow = std::exp(-(d * d * 120.0f + dv * dv * 300.0f));
                c += glm::vec3(1.0f, 0.8f, 0.45f) * glow * 0.9f;
            }
            img.at(px, py) = glm::vec4(glm::clamp(c, 0.0f, 1.0f), 1);
        }
    Crowd audience{{0.1f, 0.07f, 0.06f}, {0.5f, 0.08f, 0.1f}, false, 8.0f, 123};
    drawCrowd(img, audience, -0.03f, -0.72f);
    return img;
}

/// A 16:9 screen facing -x, centred at `centre` in the model's own coordinates, in a dark frame.
MeshBuilder cinemaScreen(glm::vec3 centre, float width) {
    MeshBuilder m;
    float height = width * 9.0f / 16.0f;
    float x = centre.x, y0 = centre.y - height / 2, y1 = centre.y + height / 2;
    float z0 = centre.z - width / 2, z1 = centre.z + width / 2;
    // Seen from -x the right-hand side is +z, so the picture runs from -z (left) to +z (right).
    m.quad({x, y0, z0}, {x, y0, z1}, {x, y1, z1}, {x, y1, z0}, {0, 0}, {1, 0}, {1, 1}, {0, 1});
    m.colour = glm::vec3(0.04f, 0.04f, 0.05f);
    m.box({x + 0.05f, y0 - 0.6f, z0 - 0.6f}, {x + 0.6f, y1 + 0.6f, z1 + 0.6f}, UvRect{0, 0, 1, 1, 1, 1});
    return m;
}
}  // namespace

void generateScenery(Output& out) {
    MeshBuilder sky = skySphere();
    out.model("BLENDER/Skybox/skyshpere.dae", {&sky});
    out.jpg("BLENDER/Skybox/rockconcert.jpg", rockPanorama(), 85);
    out.jpg("BLENDER/Skybox/concerthall.jpg", classicPanorama(), 85);
    // The rock screen's object stands at (0, 15, 0): the picture hangs beyond the headstock, at
    // (75, 12, -6), where the player looks while driving along the neck.
    MeshBuilder rock = cinemaScreen({75.0f, -3.0f, -6.0f}, 32.0f);
    out.model("BLENDER/AnimatedTexture/cinemaplane.dae", {&rock});
    // The classic screen's object stands at (60, 8, -2): the picture ends the tile path, at (70, 10, -6).
    MeshBuilder classic = cinemaScreen({10.0f, 2.0f, -4.0f}, 27.0f);
    out.model("BLENDER/AnimatedTexture/cinemaplaneClassic.dae", {&classic});
}
