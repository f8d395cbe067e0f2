#pragma once
// Text lines over the picture (frame rate, toggle messages, rendered-object count, the run clock), rasterised
// glyph by glyph with FreeType and drawn with a built-in program. Each glyph is rasterised into a texture of its
// own the first time it is drawn and kept: a texture redefined between the draws of one frame makes a software
// renderer finish everything queued before it, once per letter. Owns the FreeType handles and GL names.
#include "platform/GL.h"
#include <ft2build.h>
#include FT_FREETYPE_H
#include <array>
#include <string>
#include <vector>

class OnScreenText {
public:
    /// A line's height in drawn pixels at an overlay scale of 1 (its glyphs are set at twice that, half a screen
    /// pixel each).
    static constexpr float LineHeight = 25.0f;
    static constexpr const char* FontPath = "./res/SHOWG.ttf";

    /// 0 on success; on failure prints the message, releases what was made and returns main's status 1.
    int create();
    /// Releases everything; names still 0 make the calls harmless.
    void release();
    /// Binds the glyph texture, vertex array and buffer and the program, colour opaque green.
    void bind();
    /// One line at pen (x, y) in normalised device coordinates; sx, sy turn glyph pixels into those.
    void renderText(const std::string& text, float x, float y, float sx, float sy);
    /// The frame's lines: frame rate, toggle message, rendered-object count.
    void drawOverlayText();
    /// Where a line's x lies: at its left end, its middle or its right end.
    enum class Anchor { Left, Centre, Right };
    /// One line with its baseline at y and its anchor at x (normalised device coordinates), at the overlay's
    /// scale and filled even in wireframe, like the frame's other lines, and over whatever lies there (the depth
    /// test is off for it, and on again after); anchored at its right end it stays on screen whatever the
    /// window's size.
    /// `size` times as large as the overlay's lines.
    void drawAnchored(const std::string& text, float x, float y, Anchor anchor, float size = 1.0f);
    /// The colour of the lines drawn from now until the next bind(), which sets green again.
    void colour(float red, float green, float blue);
    /// One line centred across the picture, its pen at height `y` in normalised device coordinates, `size` times
    /// as large as the overlay's lines; after bind().
    void drawCentred(const std::string& text, float y, float size);
    /// The width of `text` in glyph pixels, from the face's advances (0 without a face).
    int lineWidth(const std::string& text);

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    GLuint glyphTexture = 0;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint vertexShader = 0;
    GLuint fragmentShader = 0;
    GLuint program = 0;
    GLint textureLocation = -1;
    GLint colorLocation = -1;

    /// One line as renderText was asked to draw it.
    struct DrawnLine {
        std::string text;
        float x, y;
    };
    /// When set, renderText appends every line to it before drawing (tests read what a frame wrote). Not owned.
    std::vector<DrawnLine>* drawnLines = nullptr;

private:
    /// One character's rasterised glyph at the text's one pixel size, in its own texture.
    struct Glyph {
        bool tried = false;    ///< rasterised already, or found missing in the face
        GLuint texture = 0;    ///< 0 when the face has no glyph for it
        int left = 0, top = 0;
        int width = 0, rows = 0;
        long advanceX = 0, advanceY = 0;  ///< 26.6 fixed point
    };
    /// The glyph of `c`, rasterised at the first call; null when the face cannot give one.
    const Glyph* glyph(unsigned char c);
    std::array<Glyph, 256> glyphs{};
    /// One glyph's two triangles: position and texture coordinate per corner.
    using Quad = std::array<std::array<GLfloat, 4>, 6>;
    std::vector<Quad> lineQuads;       ///< the line being drawn; kept to reuse its storage
    std::vector<GLuint> lineTextures;  ///< its glyphs' textures, in the same order
};
