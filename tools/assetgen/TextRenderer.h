#pragma once
// Draws lines of text into an Image with FreeType, from one TrueType font. Owns the FreeType library and
// face; a font that cannot be opened prints one line and leaves a renderer that draws nothing.
#include <glm/glm.hpp>
#include <string>

#include "Image.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

class TextRenderer {
public:
    explicit TextRenderer(const std::string& fontPath);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    bool ready() const { return face != nullptr; }
    /// Width in pixels of `text` (UTF-8) at `pixelSize`.
    float measure(const std::string& text, int pixelSize);
    /// Draws `text` with its baseline at y, starting at x (align 0), centred on x (align 1) or ending at x (2).
    void draw(Image& image, const std::string& text, float x, float y, int pixelSize, const glm::vec4& colour,
              int align = 0);
    /// The same with a dark outline of `outline` pixels around the glyphs, drawn first.
    void drawOutlined(Image& image, const std::string& text, float x, float y, int pixelSize, const glm::vec4& colour,
                      const glm::vec4& outlineColour, int outline, int align = 0);

private:
    FT_LibraryRec_* library = nullptr;  ///< owned
    FT_FaceRec_* face = nullptr;        ///< owned
};
