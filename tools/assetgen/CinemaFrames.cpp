// The two image sequences of the cinema screens, small (256 x 144) so that all of them load quickly: a
// rock light show (224 frames) and an orchestra with its conductor (50 frames). Every motion completes a
// whole number of cycles over its sequence, so both loops run without a jump.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Generators.h"

namespace {
const float Pi = 3.14159265358979f;
const int FrameWidth = 256, FrameHeight = 144;

glm::vec4 hue(float h, float value = 1.0f) {
    h = std::fmod(h, 1.0f) * 6.0f;
    float x = 1.0f - std::fabs(std::fmod(h, 2.0f) - 1.0f);
    glm::vec3 c = h < 1 ? glm::vec3(1, x, 0) : h < 2 ? glm::vec3(x, 1, 0) : h < 3 ? glm::vec3(0, 1, x)
                : h < 4 ? glm::vec3(0, x, 1) : h < 5 ? glm::vec3(x, 0, 1) : glm::vec3(1, 0, x);
    return glm::vec4(c * value, 1);
}

/// A person seen from behind or in silhouette: head and shoulders, arms from the shoulders.
void figure(Image& img, float x, float baseY, float scale, float leftArm, float rightArm, const glm::vec4& colour) {
    img.fillCircle(x, baseY - 30 * scale, 7 * scale, colour);
    img.fillRect(x - 9 * scale, baseY - 23 * scale, x + 9 * scale, baseY, colour);
    for (auto [side, angle] : {std::pair{-1.0f, leftArm}, std::pair{1.0f, rightArm}}) {
        float sx = x + side * 8 * scale, sy = baseY - 20 * scale;
        img.line(sx, sy, sx + side * std::cos(angle) * 16 * scale, sy - std::sin(angle) * 16 * scale, 4 * scale, colour);
    }
}

Image lightShowFrame(int frame, int count) {
    float t = static_cast<float>(frame) / count;  // 0..1 over the loop
    Image img(FrameWidth, FrameHeight);
    // Haze lit from the stage: brightest behind the band, darker towards the crowd.
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            float glow = std::exp(-std::pow((y - 92) / 40.0f, 2.0f)) * (0.8f + 0.2f * std::sin(2 * Pi * (2 * t) + x * 0.02f));
            img.at(x, y) = glm::vec4(glm::vec3(0.03f, 0.02f, 0.08f) + glm::vec3(0.32f, 0.12f, 0.4f) * glow, 1);
        }
    // LED wall: an equaliser whose bars bounce with the beat.
    for (int bar = 0; bar < 24; ++bar) {
        float level = 0.35f + 0.3f * std::sin(2 * Pi * (16 * t + bar * 0.13f)) + 0.25f * std::sin(2 * Pi * (40 * t + bar * 0.37f));
        level = std::clamp(level, 0.05f, 0.95f);
        float x0 = 24 + bar * 8.8f;
        for (int seg = 0; seg < 10; ++seg) {
            if (seg / 10.0f > level) break;
            glm::vec4 c = hue(0.75f - seg * 0.06f + t * 4, 0.9f);
            img.fillRect(x0, 78 - seg * 6.0f, x0 + 7, 78 - seg * 6.0f + 5, c);
        }
    }
    // Sweeping spotlight beams from the rig, coloured in turn.
    for (int b = 0; b < 6; ++b) {
        float originX = 30 + b * 39.0f;
        float angle = 0.5f * std::sin(2 * Pi * (3 * t + b * 0.21f)) + (b % 2 ? 0.2f : -0.2f);
        glm::vec4 c = hue(b / 6.0f + 2 * t, 1.0f);
        for (int y = 6; y < FrameHeight; ++y) {
            float cx = originX + std::tan(angle) * (y - 6);
            float halfWidth = 2 + (y - 6) * 0.12f;
            for (int x = static_cast<int>(cx - halfWidth - 1); x <= static_cast<int>(cx + halfWidth + 1); ++x) {
                float d = std::fabs(x + 0.5f - cx) / halfWidth;
                if (d < 1) img.blend(x, y, glm::vec4(glm::vec3(c), 0.28f * (1 - d) * (1.0f - y / 200.0f)));
            }
        }
        img.fillCircle(originX, 6, 3.5f, glm::vec4(1, 1, 1, 1));
    }
    // The band on stage: the singer pumps an arm, the guitarist sways.
    img.fillRect(0, 96, FrameWidth, 104, rgb(90, 60, 110));
    float pump = 0.9f + 0.6f * std::sin(2 * Pi * 8 * t);
    figure(img, 128, 96, 1.0f, -0.4f, pump, rgb(10, 8, 12));
    figure(img, 84 + 3 * std::sin(2 * Pi * 4 * t), 96, 0.95f, -0.6f, -0.2f, rgb(10, 8, 12));
    img.line(72, 80, 100, 88, 4, rgb(10, 8, 12));
    figure(img, 176, 96, 0.95f, 0.2f + 0.5f * std::sin(2 * Pi * 16 * t), 0.2f - 0.5f * std::sin(2 * Pi * 16 * t), rgb(10, 8, 12));
    // Crowd in front, heads bobbing on the beat and hands in the air.
    for (int i = 0; i < 22; ++i) {
        float x = 6 + i * 11.8f + 3 * std::sin(i * 1.7f);
        float bob = 3 * std::fabs(std::sin(2 * Pi * (8 * t + i * 0.09f)));
        float arm = 1.2f + 0.25f * std::sin(2 * Pi * (8 * t + i * 0.3f));
        bool hands = i % 3 == 0;
        figure(img, x, FrameHeight + 8 - bob, 1.2f, hands ? arm : -1.2f, hands ? Pi - arm : -1.2f, rgb(2, 2, 4));
    }
    // A white strobe flash on every 56th frame.
    if (frame % 56 == 0)
        for (glm::vec4& p : img.pixels) p = glm::mix(p, glm::vec4(1, 1, 1, 1), 0.25f);
    return img;
}

Image orchestraFrame(int frame, int count) {
    float t = static_cast<float>(frame) / count;
    Image img(FrameWidth, FrameHeight, rgb(60, 34, 18));
    // Wooden shell and organ pipes behind the orchestra.
    for (int y = 0; y < 70; ++y)
        for (int x = 0; x < FrameWidth; ++x) img.at(x, y) = mixColour(rgb(92, 54, 28), rgb(140, 88, 44), fractalNoise(x * 0.05f, y * 0.2f, 3, 131));
    for (int p = 0; p < 20; ++p) {
        float x = 58 + p * 7.0f, h = 20 + 26 * std::sin(p * Pi / 19);
        img.fillRect(x, 52 - h, x + 5, 52, rgb(214, 190, 120));
        img.fillRect(x + 1, 52 - h, x + 2, 52, rgb(250, 236, 180));
    }
    img.fillRect(0, 70, FrameWidth, 144, rgb(120, 74, 36));
    // Warm stage light from above.
    for (int y = 0; y < FrameHeight; ++y)
        for (int x = 0; x < FrameWidth; ++x) {
            float d = std::hypot((x - 128) / 150.0f, (y - 80) / 90.0f);
            img.at(x, y) *= glm::vec4(glm::vec3(1.15f - 0.5f * d), 1);
        }
    // Three arcs of players; violins bow back and forth, four strokes per loop.
    glm::vec4 black = rgb(20, 16, 16), skin = rgb(226, 180, 140), violin = rgb(150, 70, 26);
    for (int rowIdx = 0; rowIdx < 3; ++rowIdx) {
        int players = 9 - rowIdx;
        float y = 96 - rowIdx * 12.0f, scale = 0.8f - rowIdx * 0.12f;
        for (int i = 0; i < players; ++i) {
            float x = 128 + (i - (players - 1) / 2.0f) * (26 - rowIdx * 2.0f);
            float yArc = y + std::fabs(x - 128) * 0.08f;
            img.fillRect(x - 7 * scale, yArc - 18 * scale, x + 7 * scale, yArc, black);
            img.fillCircle(x, yArc - 24 * scale, 5 * scale, skin);
            img.fillCircle(x, yArc - 26 * scale, 5 * scale, rgb(60, 40, 30, 0.8f));
            float phase = 2 * Pi * (4 * t + (rowIdx == 1 ? 0.5f : 0.0f));
            float bow = 7 * std::sin(phase) * scale;
            img.fillCircle(x - 6 * scale, yArc - 16 * scale, 3.5f * scale, violin);
            img.line(x - 2 * scale + bow, yArc - 20 * scale, x - 12 * scale + bow, yArc - 8 * scale, 1.2f, rgb(230, 220, 200));
        }
    }
    // The conductor on the podium, beating four to the bar: two bars per loop.
    float beat = 2 * Pi * 2 * t * 4;
    float bx = 128 + 14 * std::sin(beat / 4 * 2) , by = 106 - 10 * std::fabs(std::cos(beat / 2));
    img.fillRect(116, 126, 140, 134, rgb(40, 26, 18));
    img.fillRect(122, 100, 134, 126, black);
    img.fillCircle(128, 94, 6, skin);
    img.fillCircle(128, 92, 6, rgb(200, 200, 200, 0.7f));
    img.line(133, 104, bx, by, 3, black);
    img.line(bx, by, bx + 8, by - 8, 1.2f, rgb(250, 250, 250));
    img.line(123, 104, 116 + 4 * std::sin(beat / 2), 112, 3, black);
    // Audience heads in the dark foreground.
    for (int i = 0; i < 16; ++i) {
        float x = 8 + i * 16.0f;
        img.fillCircle(x, 146, 10, rgb(12, 8, 6));
        img.fillRect(x - 12, 146, x + 12, 150, rgb(12, 8, 6));
    }
    return img;
}
}  // namespace

void generateCinemaFrames(Output& out) {
    const int rockFrames = 224, classicFrames = 50;
    char name[128];
    for (int i = 1; i <= rockFrames; ++i) {
        std::snprintf(name, sizeof(name), "BLENDER/AnimatedTexture/Queen/queen (%d).JPG", i);
        out.jpg(name, lightShowFrame(i - 1, rockFrames), 82);
    }
    for (int i = 1; i <= classicFrames; ++i) {
        std::snprintf(name, sizeof(name), "BLENDER/AnimatedTexture/ClassicConcert/classic_concert (%d).JPG", i);
        out.jpg(name, orchestraFrame(i - 1, classicFrames), 82);
    }
}
