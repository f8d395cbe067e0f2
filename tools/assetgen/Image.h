#pragma once
// An 8-bit RGBA picture held in memory, with the few painting operations the generator needs, and its
// writers (PNG, JPEG). Owns its pixels. Everything here is plain arithmetic, so the same calls give the
// same bytes on every run.
#include <glm/glm.hpp>
#include <cstdint>
#include <string>
#include <vector>

class Image {
public:
    Image(int width, int height, glm::vec4 fill = glm::vec4(0, 0, 0, 1));

    int width;
    int height;
    std::vector<glm::vec4> pixels;  ///< linear 0..1 floats, row 0 is the top row

    glm::vec4& at(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const glm::vec4& at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    /// Bilinear read with clamped edges; (0, 0) is the centre of the top-left pixel.
    glm::vec4 sample(float x, float y) const;

    /// Paints `colour` over the pixel with the given coverage (0..1), blending by the colour's alpha.
    void blend(int x, int y, const glm::vec4& colour, float coverage = 1.0f);
    void fillRect(float x0, float y0, float x1, float y1, const glm::vec4& colour);
    /// Anti-aliased disc and ring; soft edges one pixel wide.
    void fillCircle(float cx, float cy, float radius, const glm::vec4& colour);
    void ring(float cx, float cy, float radius, float thickness, const glm::vec4& colour);
    void line(float x0, float y0, float x1, float y1, float thickness, const glm::vec4& colour);
    void fillPolygon(const std::vector<glm::vec2>& points, const glm::vec4& colour);
    /// Copies `other` with its alpha over this picture, top-left corner at (x, y).
    void composite(const Image& other, int x, int y, float opacity = 1.0f);

    bool writePng(const std::string& path) const;
    bool writeJpg(const std::string& path, int quality = 88) const;

    /// Encodes the red channel as a height field (0..1) into a tangent-space normal map: +x right,
    /// +y towards the top row, as the normal-mapping program reads it.
    static Image normalMapFromHeight(const Image& height, float strength);

private:
    std::vector<uint8_t> bytes(int components) const;
};

/// Deterministic value noise and fractal noise in 0..1, periodic over `period` lattice cells when given.
float hashNoise(int x, int y, int seed);
float valueNoise(float x, float y, int seed, int period = 0);
float fractalNoise(float x, float y, int octaves, int seed, int period = 0);

glm::vec4 rgb(int r, int g, int b, float a = 1.0f);
glm::vec4 mixColour(const glm::vec4& a, const glm::vec4& b, float t);
float smoothstep01(float edge0, float edge1, float x);
