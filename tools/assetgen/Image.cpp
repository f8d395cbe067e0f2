// The one copy of stb_image_write's implementation in the generator.
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include "Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

// The cast comes before the multiplication, so the pixel count is worked out as size_t and a large
// picture does not overflow int.
Image::Image(int w, int h, glm::vec4 fill) : width(w), height(h), pixels(static_cast<size_t>(w) * h, fill) {}

// Clamping first keeps the four pixels read inside the picture and makes the casts below round
// down. At x = 2.25 columns 2 and 3 are mixed 0.75 to 0.25; on the last column both reads hit the
// same pixel. The picture must have at least one pixel.
glm::vec4 Image::sample(float x, float y) const {
    x = std::clamp(x, 0.0f, static_cast<float>(width - 1));
    y = std::clamp(y, 0.0f, static_cast<float>(height - 1));
    int x0 = static_cast<int>(x), y0 = static_cast<int>(y);
    int x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, height - 1);
    float fx = x - x0, fy = y - y0;
    glm::vec4 top = glm::mix(at(x0, y0), at(x1, y0), fx);
    glm::vec4 bottom = glm::mix(at(x0, y1), at(x1, y1), fx);
    return glm::mix(top, bottom, fy);
}

// Source-over blending with straight alpha. Pixels outside the picture are skipped, which lets
// callers paint across the edges. Half coverage of an opaque colour over an opaque pixel mixes the
// two equally and keeps alpha at 1.
void Image::blend(int x, int y, const glm::vec4& colour, float coverage) {
    if (x < 0 || y < 0 || x >= width || y >= height || coverage <= 0.0f) return;
    float a = std::clamp(colour.a * coverage, 0.0f, 1.0f);
    glm::vec4& dst = at(x, y);
    float outA = a + dst.a * (1.0f - a);
    glm::vec3 rgbOut = glm::vec3(colour) * a + glm::vec3(dst) * dst.a * (1.0f - a);
    // Turns the alpha-weighted sum back into a straight colour, so paint on a fully transparent
    // pixel keeps its own hue instead of darkening. When both alphas are 0 there is nothing to
    // divide by.
    if (outA > 0.0f) rgbOut /= outA;
    dst = glm::vec4(rgbOut, outA);
}

// Pixel x spans x to x + 1 here, and its coverage is the share of that square inside the
// rectangle. From x0 = 1.25 to x1 = 3.5, columns 1, 2 and 3 get 0.75, 1 and 0.5.
void Image::fillRect(float x0, float y0, float x1, float y1, const glm::vec4& colour) {
    int ix0 = std::max(0, static_cast<int>(std::floor(x0))), ix1 = std::min(width - 1, static_cast<int>(std::ceil(x1)));
    int iy0 = std::max(0, static_cast<int>(std::floor(y0))), iy1 = std::min(height - 1, static_cast<int>(std::ceil(y1)));
    for (int y = iy0; y <= iy1; ++y) {
        // The clamp turns the negative overlap of the extra row that ceil can add into zero.
        float cy = std::clamp(std::min(y + 1.0f, y1) - std::max(static_cast<float>(y), y0), 0.0f, 1.0f);
        for (int x = ix0; x <= ix1; ++x) {
            float cx = std::clamp(std::min(x + 1.0f, x1) - std::max(static_cast<float>(x), x0), 0.0f, 1.0f);
            blend(x, y, colour, cx * cy);
        }
    }
}

// Coverage falls from 1 to 0 between radius - 0.5 and radius + 0.5, measured to the pixel's
// centre. The box is one pixel larger on each side so that this soft rim is not cut off.
void Image::fillCircle(float cx, float cy, float radius, const glm::vec4& colour) {
    int x0 = static_cast<int>(std::floor(cx - radius - 1)), x1 = static_cast<int>(std::ceil(cx + radius + 1));
    int y0 = static_cast<int>(std::floor(cy - radius - 1)), y1 = static_cast<int>(std::ceil(cy + radius + 1));
    for (int y = std::max(0, y0); y <= std::min(height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(width - 1, x1); ++x) {
            float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
            blend(x, y, colour, std::clamp(radius - d + 0.5f, 0.0f, 1.0f));
        }
}

// `radius` runs along the middle of the band: radius 10 with thickness 4 paints from 8 to 12.
// Bands thinner than one pixel become fainter rather than vanish.
void Image::ring(float cx, float cy, float radius, float thickness, const glm::vec4& colour) {
    float outer = radius + thickness * 0.5f;
    int x0 = static_cast<int>(std::floor(cx - outer - 1)), x1 = static_cast<int>(std::ceil(cx + outer + 1));
    int y0 = static_cast<int>(std::floor(cy - outer - 1)), y1 = static_cast<int>(std::ceil(cy + outer + 1));
    for (int y = std::max(0, y0); y <= std::min(height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(width - 1, x1); ++x) {
            float d = std::fabs(std::hypot(x + 0.5f - cx, y + 0.5f - cy) - radius);
            blend(x, y, colour, std::clamp(thickness * 0.5f - d + 0.5f, 0.0f, 1.0f));
        }
}

void Image::line(float ax, float ay, float bx, float by, float thickness, const glm::vec4& colour) {
    float half = thickness * 0.5f;
    int x0 = static_cast<int>(std::floor(std::min(ax, bx) - half - 1));
    int x1 = static_cast<int>(std::ceil(std::max(ax, bx) + half + 1));
    int y0 = static_cast<int>(std::floor(std::min(ay, by) - half - 1));
    int y1 = static_cast<int>(std::ceil(std::max(ay, by) + half + 1));
    glm::vec2 a(ax, ay), ab(bx - ax, by - ay);
    // Keeps the division below finite when both ends coincide; the line then becomes a round dot.
    float len2 = std::max(glm::dot(ab, ab), 1e-6f);
    for (int y = std::max(0, y0); y <= std::min(height - 1, y1); ++y)
        for (int x = std::max(0, x0); x <= std::min(width - 1, x1); ++x) {
            glm::vec2 p(x + 0.5f, y + 0.5f);
            // Clamping to the segment measures pixels beyond an end from that end point, which
            // gives the line round caps.
            float t = std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f);
            float d = glm::length(p - (a + ab * t));
            blend(x, y, colour, std::clamp(half - d + 0.5f, 0.0f, 1.0f));
        }
}

// Fills by the even-odd rule, so areas that the outline encloses twice stay empty. The last point
// is joined to the first.
void Image::fillPolygon(const std::vector<glm::vec2>& points, const glm::vec4& colour) {
    if (points.size() < 3) return;
    float minY = points[0].y, maxY = points[0].y;
    for (const glm::vec2& p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    // Four sub-scanlines per row give the edges a soft, anti-aliased look.
    const int sub = 4;
    // Coverage is gathered for a whole row and blended once per pixel; blending each sub-scanline
    // separately would make a translucent or partly covered pixel come out wrong.
    std::vector<float> coverage(width);
    for (int y = std::max(0, static_cast<int>(minY)); y <= std::min(height - 1, static_cast<int>(maxY) + 1); ++y) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        for (int s = 0; s < sub; ++s) {
            float sy = y + (s + 0.5f) / sub;
            std::vector<float> xs;
            for (size_t i = 0; i < points.size(); ++i) {
                glm::vec2 a = points[i], b = points[(i + 1) % points.size()];
                // The half-open test counts a corner lying on the scanline once when the outline
                // passes through it. It also rejects horizontal edges, so the division cannot be
                // by zero.
                if ((a.y <= sy && b.y > sy) || (b.y <= sy && a.y > sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings pair up as entry and exit. A span starting at 2.5 and running on
            // past column 2 adds 0.5 / 4 = 0.125 to that column.
            for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                float xa = xs[i], xb = xs[i + 1];
                for (int x = std::max(0, static_cast<int>(xa)); x <= std::min(width - 1, static_cast<int>(xb)); ++x) {
                    float c = std::clamp(std::min(x + 1.0f, xb) - std::max(static_cast<float>(x), xa), 0.0f, 1.0f);
                    coverage[x] += c / sub;
                }
            }
        }
        for (int x = 0; x < width; ++x)
            if (coverage[x] > 0.0f) blend(x, y, colour, std::min(coverage[x], 1.0f));
    }
}

// The offset may be negative or push `other` past the border, since `blend` drops what falls
// outside.
void Image::composite(const Image& other, int ox, int oy, float opacity) {
    for (int y = 0; y < other.height; ++y)
        for (int x = 0; x < other.width; ++x) blend(ox + x, oy + y, other.at(x, y), opacity);
}

// Packs the first `components` channels (1 to 4) of each pixel, top row first and with no padding
// between rows. Values are clamped and then rounded, so 0.5 becomes 128.
std::vector<uint8_t> Image::bytes(int components) const {
    std::vector<uint8_t> out(static_cast<size_t>(width) * height * components);
    for (size_t i = 0; i < pixels.size(); ++i)
        for (int c = 0; c < components; ++c) {
            float v = std::clamp(pixels[i][c], 0.0f, 1.0f);
            out[i * components + c] = static_cast<uint8_t>(std::lround(v * 255.0f));
        }
    return out;
}

// Alpha is left out when every pixel is fully opaque, which makes a smaller RGB file. The test is
// on the floats, so a single alpha of 0.999 keeps four channels although it rounds to 255.
bool Image::writePng(const std::string& path) const {
    bool opaque = std::all_of(pixels.begin(), pixels.end(), [](const glm::vec4& p) { return p.a >= 1.0f; });
    int components = opaque ? 3 : 4;
    std::vector<uint8_t> data = bytes(components);
    if (!stbi_write_png(path.c_str(), width, height, components, data.data(), width * components)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// JPEG has no alpha channel: alpha is dropped, not blended, and a transparent pixel shows its
// stored colour.
bool Image::writeJpg(const std::string& path, int quality) const {
    std::vector<uint8_t> data = bytes(3);
    if (!stbi_write_jpg(path.c_str(), width, height, 3, data.data(), quality)) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// A flat field gives the normal (0, 0, 1), stored as (0.5, 0.5, 1). A height rising by 0.1 per
// pixel to the right gives dx = 0.8; at strength 1 the normal leans left and red falls to about
// 0.19. Reads beyond the border repeat the nearest edge pixel.
Image Image::normalMapFromHeight(const Image& h, float strength) {
    Image out(h.width, h.height);
    auto height = [&](int x, int y) {
        x = std::clamp(x, 0, h.width - 1);
        y = std::clamp(y, 0, h.height - 1);
        return h.at(x, y).r;
    };
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x) {
            // Sobel slopes; the image's rows run downwards, the map's +y points up.
            float dx = (height(x + 1, y - 1) + 2 * height(x + 1, y) + height(x + 1, y + 1)) -
                       (height(x - 1, y - 1) + 2 * height(x - 1, y) + height(x - 1, y + 1));
            float dy = (height(x - 1, y - 1) + 2 * height(x, y - 1) + height(x + 1, y - 1)) -
                       (height(x - 1, y + 1) + 2 * height(x, y + 1) + height(x + 1, y + 1));
            glm::vec3 n = glm::normalize(glm::vec3(-dx * strength, -dy * strength, 1.0f));
            out.at(x, y) = glm::vec4(n * 0.5f + 0.5f, 1.0f);
        }
    return out;
}

// Unsigned arithmetic makes overflow and negative coordinates wrap in a defined way. The low 24
// bits fit a float exactly, so both 0 and 1 can be reached.
float hashNoise(int x, int y, int seed) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(seed) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    return (h & 0xffffff) / static_cast<float>(0xffffff);
}

float valueNoise(float x, float y, int seed, int period) {
    int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    float fx = x - x0, fy = y - y0;
    // The % operator keeps the sign of its left side, hence the second step: with period 8, -1
    // becomes 7. Wrapping the right-hand corners too makes the last cell meet the first without a
    // seam.
    auto wrap = [&](int v) { return period > 0 ? ((v % period) + period) % period : v; };
    // These weights have zero slope at the lattice points, which hides creases between cells.
    float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    float a = hashNoise(wrap(x0), wrap(y0), seed), b = hashNoise(wrap(x0 + 1), wrap(y0), seed);
    float c = hashNoise(wrap(x0), wrap(y0 + 1), seed), d = hashNoise(wrap(x0 + 1), wrap(y0 + 1), seed);
    return (a + (b - a) * sx) * (1 - sy) + (c + (d - c) * sx) * sy;
}

// Each octave doubles the frequency and halves the weight. Dividing by the total, 0.875 for three
// octaves, brings the sum back to 0..1; at least one octave is needed.
float fractalNoise(float x, float y, int octaves, int seed, int period) {
    float sum = 0, amplitude = 0.5f, total = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += valueNoise(x, y, seed + o * 31, period) * amplitude;
        total += amplitude;
        x *= 2;
        y *= 2;
        // The period must grow with the coordinates, so that all octaves repeat over the same
        // distance: x = 4 at period 4 becomes x = 8 at period 8.
        if (period > 0) period *= 2;
        amplitude *= 0.5f;
    }
    return sum / total;
}

glm::vec4 rgb(int r, int g, int b, float a) { return glm::vec4(r / 255.0f, g / 255.0f, b / 255.0f, a); }

glm::vec4 mixColour(const glm::vec4& a, const glm::vec4& b, float t) { return glm::mix(a, b, std::clamp(t, 0.0f, 1.0f)); }

// The edges must differ. Passing them in falling order gives a falling ramp: edges 1 and 0 turn x
// = 0.25 into t = 0.75.
float smoothstep01(float edge0, float edge1, float x) {
    float t = std::clamp((x - edge0) / (edge1 - edge0), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
