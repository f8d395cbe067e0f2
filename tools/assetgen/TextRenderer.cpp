/*
 * Decodes UTF-8 text into code points and blends their FreeType glyphs into an image. Drawing
 * measures the text first to place the pen, then walks the same code points again, moving on by
 * each glyph's advance. Both passes share one face, and each load overwrites its glyph slot.
 */
#include "TextRenderer.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdio>
#include <vector>

namespace {
std::vector<unsigned> codepoints(const std::string& text) {
    std::vector<unsigned> out;
    for (size_t i = 0; i < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned cp = c;
        int extra = 0;
        // The longest form is tested first, since its lead byte passes the lower thresholds too.
        // C3 A9 keeps 3 from the lead, then (3 << 6) | 0x29 gives 0xE9.
        if (c >= 0xF0) { cp = c & 0x07; extra = 3; }
        else if (c >= 0xE0) { cp = c & 0x0F; extra = 2; }
        else if (c >= 0xC0) { cp = c & 0x1F; extra = 1; }
        for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        out.push_back(cp);
        i += 1 + extra;
    }
    return out;
}
}  // namespace

TextRenderer::TextRenderer(const std::string& fontPath) {
    if (FT_Init_FreeType(&library)) {
        std::fprintf(stderr, "assetgen: FreeType could not start\n");
        library = nullptr;
        return;
    }
    if (FT_New_Face(library, fontPath.c_str(), 0, &face)) {
        std::fprintf(stderr, "assetgen: cannot open font %s\n", fontPath.c_str());
        face = nullptr;
    }
}

TextRenderer::~TextRenderer() {
    // The face goes first, because closing the library also frees the faces it still holds.
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
}

float TextRenderer::measure(const std::string& text, int pixelSize) {
    if (!face) return 0;
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    float width = 0;
    for (unsigned cp : codepoints(text)) {
        if (FT_Load_Char(face, cp, FT_LOAD_DEFAULT)) continue;
        // Advances come in 1/64 pixel, so 640 adds 10 pixels.
        width += face->glyph->advance.x / 64.0f;
    }
    return width;
}

void TextRenderer::draw(Image& image, const std::string& text, float x, float y, int pixelSize, const glm::vec4& colour,
                        int align) {
    if (!face) return;
    float width = measure(text, pixelSize);
    // With x 100 and width 80 the pen starts at 60 for align 1 and at 20 for align 2.
    float pen = x - (align == 1 ? width / 2 : align == 2 ? width : 0);
    FT_Set_Pixel_Sizes(face, 0, pixelSize);
    for (unsigned cp : codepoints(text)) {
        if (FT_Load_Char(face, cp, FT_LOAD_RENDER)) continue;
        FT_GlyphSlot g = face->glyph;
        // bitmap_top counts upwards from the baseline while image rows run downwards, hence the
        // subtraction.
        int ox = static_cast<int>(pen) + g->bitmap_left, oy = static_cast<int>(y) - g->bitmap_top;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                float coverage = g->bitmap.buffer[row * g->bitmap.pitch + col] / 255.0f;
                image.blend(ox + static_cast<int>(col), oy + static_cast<int>(row), colour, coverage);
            }
        pen += g->advance.x / 64.0f;
    }
}

void TextRenderer::drawOutlined(Image& image, const std::string& text, float x, float y, int pixelSize,
                                const glm::vec4& colour, const glm::vec4& outlineColour, int outline, int align) {
    // The offsets fill a disc without its centre: outline 1 draws 4 copies, 2 draws 12, 0 draws
    // none.
    for (int dy = -outline; dy <= outline; ++dy)
        for (int dx = -outline; dx <= outline; ++dx)
            if (dx * dx + dy * dy <= outline * outline && (dx || dy))
                draw(image, text, x + dx, y + dy, pixelSize, outlineColour, align);
    draw(image, text, x, y, pixelSize, colour, align);
}
