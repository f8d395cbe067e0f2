#include "core/OnScreenText.h"

#include "base/GameState.h"
#include "core/Controls.h"
#include "platform/ShaderLanguage.h"
#include "platform/Wireframe.h"

#include <cmath>
#include <cstdio>

namespace {

// The version line comes first, from ShaderLanguage::preamble(): the browser speaks GLSL ES and needs its own.
// Positions arrive in normalised device coordinates, so the vertex stage only splits position and
// texture coordinate; there is no projection.
const char* const TextVertexSource =
    "in vec4 in_Position;\n"
    "out vec2 texCoords;\n"
    "void main(void) {\n"
    "    gl_Position = vec4(in_Position.xy, 0.0, 1.0);\n"
    "    texCoords = in_Position.zw;\n"
    "}\n";

// The glyph texture holds coverage only: it becomes the alpha of one flat colour.
const char* const TextFragmentSource =
    "precision highp float;\n"
    "uniform sampler2D tex;\n"
    "uniform vec4 color;\n"
    "in vec2 texCoords;\n"
    "out vec4 fragColor;\n"
    "void main(void) {\n"
    "    fragColor = vec4(1.0, 1.0, 1.0, texture(tex, texCoords).r) * color;\n"
    "}\n";

constexpr FT_UInt GlyphPixelHeight = 50;
constexpr int FpsSampleCount = 10;
constexpr float MaxFpsSample = 1e6f;
constexpr float MessageX = 0.55f;
constexpr float MessageY = 0.8f;

GLuint compileStage(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    const char* const parts[] = {ShaderLanguage::preamble(), source};
    glShaderSource(shader, 2, parts, nullptr);
    glCompileShader(shader);
    return shader;
}

}  // namespace

int OnScreenText::create() {
    FT_Library createdLibrary = nullptr;
    if (FT_Init_FreeType(&createdLibrary)) {
        std::fputs("Couldn't initialize FreeType library\n", stderr);
        release();
        return 1;
    }
    library = createdLibrary;
    FT_Face openedFace = nullptr;
    if (FT_New_Face(library, FontPath, 0, &openedFace)) {
        std::fputs("Unable to load myfont.ttf\n", stderr);
        release();
        return 1;
    }
    face = openedFace;

    glGenBuffers(1, &vertexBuffer);
    glGenVertexArrays(1, &vertexArray);
    glGenTextures(1, &glyphTexture);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 0, 0, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glBindTexture(GL_TEXTURE_2D, 0);

    vertexShader = compileStage(GL_VERTEX_SHADER, TextVertexSource);
    fragmentShader = compileStage(GL_FRAGMENT_SHADER, TextFragmentSource);
    program = glCreateProgram();
    glAttachShader(program, vertexShader);
    glAttachShader(program, fragmentShader);
    glLinkProgram(program);
    glUseProgram(program);
    // Only takes effect at a relink; in_Position is the only input, so the linker put it at 0 anyway.
    glBindAttribLocation(program, 0, "in_Position");

    textureLocation = glGetUniformLocation(program, "tex");
    colorLocation = glGetUniformLocation(program, "color");
    return 0;
}

void OnScreenText::release() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
    face = nullptr;
    library = nullptr;
    // Skipping names that are still 0 also keeps this safe before GLEW has loaded any entry point.
    if (glyphTexture) glDeleteTextures(1, &glyphTexture);
    if (vertexBuffer) glDeleteBuffers(1, &vertexBuffer);
    if (vertexArray) glDeleteVertexArrays(1, &vertexArray);
    if (vertexShader) glDeleteShader(vertexShader);
    if (fragmentShader) glDeleteShader(fragmentShader);
    if (program) glDeleteProgram(program);
    glyphTexture = vertexBuffer = vertexArray = vertexShader = fragmentShader = program = 0;
    for (Glyph& g : glyphs) {
        if (g.texture) glDeleteTextures(1, &g.texture);
        g = Glyph();
    }
}

const OnScreenText::Glyph* OnScreenText::glyph(unsigned char c) {
    Glyph& g = glyphs[c];
    if (!g.tried) {
        g.tried = true;
        if (!face) return nullptr;
        FT_Set_Pixel_Sizes(face, 0, GlyphPixelHeight);
        if (FT_Load_Char(face, c, FT_LOAD_RENDER)) return nullptr;
        const FT_GlyphSlot slot = face->glyph;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(slot->bitmap.width);
        g.rows = static_cast<int>(slot->bitmap.rows);
        g.advanceX = slot->advance.x;
        g.advanceY = slot->advance.y;
        glGenTextures(1, &g.texture);
        glBindTexture(GL_TEXTURE_2D, g.texture);
        // Text is always smoothed: the debug filter modes are for the scene's textures only.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        // Smoothing at a glyph's edge must not reach round to its far side: a wrapped 'p' grows a hair on top.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        // Glyph rows are tightly packed bytes, not padded to four.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, g.width, g.rows, 0, GL_RED, GL_UNSIGNED_BYTE, slot->bitmap.buffer);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    return g.texture ? &g : nullptr;
}

void OnScreenText::bind() {
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
    // Text is always smoothed: the debug filter modes are for the scene's textures only.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glBindVertexArray(vertexArray);
    glEnableVertexAttribArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glUseProgram(program);
    glUniform4f(colorLocation, 0.0f, 1.0f, 0.0f, 1.0f);
    glUniform1i(textureLocation, 0);
}

void OnScreenText::renderText(const std::string& text, float x, float y, float sx, float sy) {
    if (drawnLines) drawnLines->push_back({text, x, y});
    // The whole line's quads go up in one upload, then each glyph is drawn from its own texture.
    lineQuads.clear();
    lineTextures.clear();
    for (unsigned char c : text) {
        const Glyph* g = glyph(c);
        if (!g) continue;
        const float x2 = x + g->left * sx;
        const float y2 = y + g->top * sy;
        const float w = g->width * sx;
        const float h = g->rows * sy;
        // Both triangles wind counter-clockwise on screen, so back-face culling keeps them.
        const Quad box = {{
            {x2, y2, 0, 0}, {x2, y2 - h, 0, 1}, {x2 + w, y2, 1, 0},
            {x2 + w, y2, 1, 0}, {x2, y2 - h, 0, 1}, {x2 + w, y2 - h, 1, 1},
        }};
        lineQuads.push_back(box);
        lineTextures.push_back(g->texture);
        // Advances are 26.6 fixed point; the shift keeps whole pixels.
        x += (g->advanceX >> 6) * sx;
        y += (g->advanceY >> 6) * sy;
    }
    if (!lineQuads.empty()) {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(lineQuads.size() * sizeof(Quad)), lineQuads.data(),
                     GL_DYNAMIC_DRAW);
        glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, 0, nullptr);
        for (std::size_t i = 0; i < lineTextures.size(); ++i) {
            glBindTexture(GL_TEXTURE_2D, lineTextures[i]);
            glDrawArrays(GL_TRIANGLES, static_cast<GLint>(6 * i), 6);
        }
    }
    glBindTexture(GL_TEXTURE_2D, glyphTexture);
}

void OnScreenText::drawOverlayText() {
    if (state.wireframe) Wireframe::show(false);
    if (face) FT_Set_Pixel_Sizes(face, 0, GlyphPixelHeight);
    // One glyph pixel covers half a screen pixel, the viewport spanning two units per axis; on a drawable of
    // another size than the window was opened at, it grows or shrinks with the overlay.
    const double scale = state.overlayScale;
    const float sx = static_cast<float>(scale / state.screenWidth);
    const float sy = static_cast<float>(scale / state.screenHeight);

    if (state.showFps) {
        if (state.fpsSampleCount == FpsSampleCount) {
            state.fpsSampleCount = 0;
            int sum = 0;
            for (float sample : state.fpsSamples) sum = static_cast<int>(sum + sample);
            state.displayedFps = sum / FpsSampleCount;
        } else {
            // A zero frame time would give an infinite sample that the integer sum cannot hold: it counts
            // as 0, and so does any rate too large to be a real frame rate.
            float sample = static_cast<float>(1.0 / state.deltaTime);
            state.fpsSamples[state.fpsSampleCount] = sample >= 0.0f && sample < MaxFpsSample ? sample : 0.0f;
            ++state.fpsSampleCount;
        }
        // The picture's scale only below the full size, where it explains a softer picture.
        std::string line = std::to_string(state.displayedFps) + " FPS";
        const int percent = static_cast<int>(std::lround(100.0f * state.renderScale));
        if (percent < 100) line += " at " + std::to_string(percent) + " %";
        renderText(line, 0.65f, 0.0f, sx, sy);
    }

    // The timer runs down only while its message is on screen; ids without a line leave it standing.
    auto message = [&](int id, const char* text, float x, float y) {
        if (state.toggleMessageTimer <= 0.0f || state.toggleMessageId != id) return;
        renderText(text, x, y, sx, sy);
        state.toggleMessageTimer -= static_cast<float>(state.deltaTime);
    };
    message(WireframeMessage, state.wireframe ? "Wire Frame ON" : "Wire Frame OFF", MessageX, MessageY);
    message(SamplingMessage, state.samplingMode == 1 ? "SAMPLING QUALITY BILINEAR" : "SAMPLING QUALITY NEAREST", 0.2f, MessageY);
    message(MipmapMessage, state.mipmapMode == 2 ? "MIPMAP LINEAR" : state.mipmapMode == 1 ? "MIPMAP NEAREST" : "MIPMAP OFF",
            MessageX, MessageY);
    message(NormalMappingMessage, state.normalMapping ? "Normalmapping ON" : "Normalmapping OFF", MessageX, MessageY);
    if (state.showRenderedCount)
        renderText(std::to_string(state.renderedObjectCount) + " RENDERED OBJECTS", 0.5f, 0.1f, sx, sy);
    message(TransparencyMessage, state.transparency ? "Transparency ON" : "Transparency OFF", MessageX, MessageY);
    message(GhostMessage, state.showGhost ? "Ghost ON" : "Ghost OFF", MessageX, MessageY);
    // Why the vehicle is back at the start: longer lines than the toggles', centred so that they stay on screen
    // (measured only while one shows).
    const int id = state.toggleMessageId;
    const char* const respawn = id == FellMessage      ? "Fell off the stage"
                                : id == BadNoteMessage ? "A red note: back to the start"
                                : id != VehicleMessage ? nullptr
                                : state.characterActive ? "Switched to the character"
                                                        : "Switched to the droid";
    if (respawn && state.toggleMessageTimer > 0.0f)
        message(id, respawn, -0.5f * static_cast<float>(lineWidth(respawn)) * sx, MessageY);

    if (state.wireframe) Wireframe::show(true);
}

int OnScreenText::lineWidth(const std::string& text) {
    if (!face) return 0;
    FT_Set_Pixel_Sizes(face, 0, GlyphPixelHeight);
    long width = 0;
    for (unsigned char c : text)
        if (!FT_Load_Char(face, c, FT_LOAD_DEFAULT)) width += face->glyph->advance.x >> 6;
    return static_cast<int>(width);
}

void OnScreenText::drawAnchored(const std::string& text, float x, float y, Anchor anchor, float size) {
    if (state.wireframe) Wireframe::show(false);
    if (face) FT_Set_Pixel_Sizes(face, 0, GlyphPixelHeight);
    const double scale = state.overlayScale * size;
    const float sx = static_cast<float>(scale / state.screenWidth);
    const float sy = static_cast<float>(scale / state.screenHeight);
    if (anchor != Anchor::Left) {
        const float width = static_cast<float>(lineWidth(text)) * sx;
        x -= anchor == Anchor::Right ? width : 0.5f * width;
    }
    // Over everything drawn before it: the game-won panel, drawn first in its frame, leaves its depth right
    // where the times go.
    glDisable(GL_DEPTH_TEST);
    renderText(text, x, y, sx, sy);
    glEnable(GL_DEPTH_TEST);
    if (state.wireframe) Wireframe::show(true);
}

void OnScreenText::colour(float red, float green, float blue) { glUniform4f(colorLocation, red, green, blue, 1.0f); }

void OnScreenText::drawCentred(const std::string& text, float y, float size) {
    if (state.wireframe) Wireframe::show(false);
    const double scale = state.overlayScale * size;
    const float sx = static_cast<float>(scale / state.screenWidth);
    const float sy = static_cast<float>(scale / state.screenHeight);
    renderText(text, -0.5f * static_cast<float>(lineWidth(text)) * sx, y, sx, sy);
    if (state.wireframe) Wireframe::show(true);
}
