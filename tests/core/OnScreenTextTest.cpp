// The text lines over the picture: which lines a frame writes (recorded through drawnLines, no font needed),
// the frame-rate sampling, the message timer, the font failure, and one look at real pixels.
#include "base/GameState.h"
#include "core/OnScreenText.h"
#include "support/TestSupport.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using Line = OnScreenText::DrawnLine;

std::string describe(const std::vector<Line>& lines) {
    std::string out;
    for (const Line& l : lines) out += "'" + l.text + "' at (" + std::to_string(l.x) + ", " + std::to_string(l.y) + ") ";
    return out;
}

/// Runs the game from `dir` until it goes out of scope.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& dir) {
        char buffer[PATH_MAX];
        previous = getcwd(buffer, sizeof buffer) ? buffer : ".";
        EXPECT_EQ(chdir(dir.c_str()), 0);
    }
    ~WorkingDirectory() { EXPECT_EQ(chdir(previous.c_str()), 0); }

private:
    std::string previous;
};

class OnScreenTextTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::glContext();
        state.reset();
        text.drawnLines = &lines;
    }
    void TearDown() override { state.reset(); }

    /// One frame's text with the given frame time; returns what it wrote.
    std::vector<Line> frame(double deltaTime) {
        state.deltaTime = deltaTime;
        lines.clear();
        text.drawOverlayText();
        return lines;
    }

    OnScreenText text;  // no font: glyphs are skipped, lines are still recorded
    std::vector<Line> lines;
};

TEST_F(OnScreenTextTest, FrameRateShownValueChangesEveryEleventhFrame) {
    state.showFps = true;
    std::vector<std::string> shown;
    // Ten samples of 50 fps, then the eleventh frame averages them and takes no sample of its own (its
    // 100 fps is never counted), then ten samples of 25 fps.
    for (int i = 0; i < 10; ++i) shown.push_back(frame(0.02).at(0).text);
    shown.push_back(frame(0.01).at(0).text);
    for (int i = 0; i < 10; ++i) shown.push_back(frame(0.04).at(0).text);
    shown.push_back(frame(0.04).at(0).text);

    std::vector<std::string> expected(10, "0 FPS");
    expected.insert(expected.end(), 11, "50 FPS");
    expected.push_back("25 FPS");
    EXPECT_EQ(shown, expected);

    std::vector<Line> last = frame(0.04);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_FLOAT_EQ(last[0].x, 0.65f);
    EXPECT_FLOAT_EQ(last[0].y, 0.0f);
}

TEST_F(OnScreenTextTest, FrameRateSumIsTruncatedAfterEveryAddition) {
    state.showFps = true;
    // Nine samples of 2.95 and one of 11.5: whole sums 2 + ... + 2 + 11 = 29 show 2, where the exact sum
    // 38.05 would show 3.
    for (int i = 0; i < 9; ++i) frame(1.0 / 2.95);
    frame(1.0 / 11.5);
    EXPECT_EQ(frame(0.02).at(0).text, "2 FPS");
}

TEST_F(OnScreenTextTest, FrameRateTakesNoSamplesWhileHidden) {
    state.showFps = true;
    for (int i = 0; i < 4; ++i) frame(0.02);
    state.showFps = false;
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(frame(0.5).empty());
    EXPECT_EQ(state.fpsSampleCount, 4);
    state.showFps = true;
    for (int i = 0; i < 6; ++i) frame(0.02);
    EXPECT_EQ(frame(0.02).at(0).text, "50 FPS") << "the hidden frames' 2 fps must not have been sampled";
}

TEST_F(OnScreenTextTest, EachMessageIdDrawsItsTextAtItsPlaceAndRunsTheTimerDown) {
    struct Case {
        int id;
        std::function<void()> setup;
        std::string text;
        float x, y;
    };
    const std::vector<Case> cases = {
        {3, [] { state.wireframe = true; }, "Wire Frame ON", 0.55f, 0.8f},
        {3, [] { state.wireframe = false; }, "Wire Frame OFF", 0.55f, 0.8f},
        {8, [] { state.samplingMode = 1; }, "SAMPLING QUALITY BILINEAR", 0.2f, 0.8f},
        {8, [] { state.samplingMode = 0; }, "SAMPLING QUALITY NEAREST", 0.2f, 0.8f},
        {4, [] { state.mipmapMode = 2; }, "MIPMAP LINEAR", 0.55f, 0.8f},
        {4, [] { state.mipmapMode = 1; }, "MIPMAP NEAREST", 0.55f, 0.8f},
        {4, [] { state.mipmapMode = 0; }, "MIPMAP OFF", 0.55f, 0.8f},
        {5, [] { state.normalMapping = true; }, "Normalmapping ON", 0.55f, 0.8f},
        {5, [] { state.normalMapping = false; }, "Normalmapping OFF", 0.55f, 0.8f},
        {6, [] { state.transparency = true; }, "Transparency ON", 0.55f, 0.8f},
        {6, [] { state.transparency = false; }, "Transparency OFF", 0.55f, 0.8f},
        {9, [] { state.showGhost = true; }, "Ghost ON", 0.55f, 0.8f},
        {9, [] { state.showGhost = false; }, "Ghost OFF", 0.55f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        state.reset();
        c.setup();
        state.toggleMessageId = c.id;
        state.toggleMessageTimer = 1.0f;
        std::vector<Line> drawn = frame(0.25);
        ASSERT_EQ(drawn.size(), 1u) << describe(drawn);
        EXPECT_EQ(drawn[0].text, c.text);
        EXPECT_FLOAT_EQ(drawn[0].x, c.x);
        EXPECT_FLOAT_EQ(drawn[0].y, c.y);
        EXPECT_FLOAT_EQ(state.toggleMessageTimer, 0.75f);
    }
    glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

TEST_F(OnScreenTextTest, IdsWithoutTextDrawNothingAndTheTimerStandsStill) {
    for (int id : {0, 1, 2, 7}) {
        SCOPED_TRACE(id);
        state.toggleMessageId = id;
        state.toggleMessageTimer = 1.0f;
        EXPECT_TRUE(frame(0.25).empty());
        EXPECT_EQ(state.toggleMessageTimer, 1.0f);
    }
}

TEST_F(OnScreenTextTest, MessageShowsUntilItsTimerRunsOut) {
    state.toggleMessageId = 6;
    state.toggleMessageTimer = 1.0f;
    int shownFrames = 0;
    for (int i = 0; i < 10; ++i) shownFrames += static_cast<int>(frame(0.3).size());
    EXPECT_EQ(shownFrames, 4);  // 1.0, 0.7, 0.4, 0.1 are above 0; -0.2 is not
    EXPECT_NEAR(state.toggleMessageTimer, -0.2f, 1e-5f);
}

TEST_F(OnScreenTextTest, RenderedCountLineComesBetweenNormalMappingAndTransparencyAndKeepsTheTimer) {
    state.showRenderedCount = true;
    state.renderedObjectCount = 17;
    struct Case {
        int id;
        std::vector<std::string> texts;
        float timerAfter;
    };
    for (const Case& c : {Case{5, {"Normalmapping ON", "17 RENDERED OBJECTS"}, 0.75f},
                          Case{6, {"17 RENDERED OBJECTS", "Transparency ON"}, 0.75f},
                          Case{1, {"17 RENDERED OBJECTS"}, 1.0f}}) {
        SCOPED_TRACE(c.id);
        state.toggleMessageId = c.id;
        state.toggleMessageTimer = 1.0f;
        std::vector<Line> drawn = frame(0.25);
        std::vector<std::string> texts;
        for (const Line& l : drawn) texts.push_back(l.text);
        EXPECT_EQ(texts, c.texts);
        EXPECT_FLOAT_EQ(state.toggleMessageTimer, c.timerAfter);
        for (const Line& l : drawn)
            if (l.text == "17 RENDERED OBJECTS") {
                EXPECT_FLOAT_EQ(l.x, 0.5f);
                EXPECT_FLOAT_EQ(l.y, 0.1f);
            }
    }
}

TEST_F(OnScreenTextTest, MissingFontEndsCreationWithStatusOneAndReleasesEverything) {
    WorkingDirectory cwd(testsupport::scratchDir());
    OnScreenText fresh;
    testing::internal::CaptureStderr();
    EXPECT_EQ(fresh.create(), 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to load myfont.ttf\n");
    EXPECT_EQ(fresh.library, nullptr);
    EXPECT_EQ(fresh.face, nullptr);
    EXPECT_EQ(fresh.program, 0u);
    EXPECT_EQ(fresh.glyphTexture, 0u);
}

/// Draws the frame-rate line "0 FPS" with the real program into a 600 x 400 target and counts the green
/// pixels right of the centre (where it belongs) and elsewhere.
class OnScreenTextPixelTest : public ::testing::Test {
protected:
    static constexpr int Width = 600, Height = 400;

    void SetUp() override {
        testsupport::glContext();
        state.reset();
        std::string dir = testsupport::scratchDir();
        std::filesystem::create_directories(dir + "/res");
        std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", dir + "/res/SHOWG.ttf");
        {
            WorkingDirectory cwd(dir);
            ASSERT_EQ(text.create(), 0);
        }
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width, Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenFramebuffers(1, &framebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        glViewport(0, 0, Width, Height);
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_CULL_FACE);  // the game culls back faces; the glyph quads must survive it
        glCullFace(GL_BACK);
        state.screenWidth = Width;
        state.screenHeight = Height;
        state.showFps = true;
    }
    void TearDown() override {
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteTextures(1, &colour);
        text.release();
        glUseProgram(0);
        state.reset();
    }

    struct GreenCount {
        int inPlace = 0;
        int elsewhere = 0;
    };

    GreenCount drawAndCount() {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        state.deltaTime = 0.02;
        text.bind();
        text.drawOverlayText();
        std::vector<unsigned char> pixels(Width * Height * 4);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        GreenCount count;
        // The pen starts at x = 0.65 (pixel 495) on the baseline y = 0 (row 200); "0 FPS" has no descenders.
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                const unsigned char* p = &pixels[(y * Width + x) * 4];
                if (!(p[1] > 100 && p[0] < 30 && p[2] < 30)) continue;
                bool inPlace = x >= 490 && y >= 198 && y <= 240;
                ++(inPlace ? count.inPlace : count.elsewhere);
            }
        return count;
    }

    /// Where a line drawn by `draw` put its ink: the columns of its outermost pixels and the row of its lowest
    /// (pixel centres, from the bottom left).
    struct Ink {
        bool found = false;
        float left = 0, right = 0, bottom = 0;
    };
    Ink drawAndFind(const std::function<void()>& draw) {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        text.bind();
        draw();
        std::vector<unsigned char> pixels(Width * Height * 4);
        glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        Ink ink;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x) {
                // Half covered or more: the smoothed edge's faint pixels do not move the ends.
                if (pixels[(y * Width + x) * 4 + 1] < 128) continue;
                const float cx = x + 0.5f, cy = y + 0.5f;
                ink.left = ink.found ? std::min(ink.left, cx) : cx;
                ink.right = ink.found ? std::max(ink.right, cx) : cx;
                ink.bottom = ink.found ? std::min(ink.bottom, cy) : cy;
                ink.found = true;
            }
        return ink;
    }

    OnScreenText text;
    GLuint colour = 0, framebuffer = 0;
};

TEST_F(OnScreenTextPixelTest, FrameRateLineAppearsInGreenRightOfTheCentre) {
    GLint linked = 0;
    glGetProgramiv(text.program, GL_LINK_STATUS, &linked);
    EXPECT_EQ(linked, GL_TRUE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 8);
    GreenCount count = drawAndCount();
    EXPECT_GT(count.inPlace, 200);
    EXPECT_EQ(count.elsewhere, 0);
    GLint alignment = 0;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    EXPECT_EQ(alignment, 4);
}

// A line is placed by its measured width: anchored at its right end it ends at the anchor (the run clock in the
// top right corner), centred it spreads evenly about it, at the left it starts there, and its glyphs stand on
// its baseline, at any overlay scale. Only the first and last glyphs' bearings lie between ink and anchor.
TEST_F(OnScreenTextPixelTest, ALineEndsWhereItsMeasuredWidthPutsIt) {
    using Anchor = OnScreenText::Anchor;
    // A glyph pixel is half a screen pixel at scale 1.
    const auto screenPixels = [](float glyphPixels, float scale) { return glyphPixels * 0.5f * scale; };
    // The ink spans the measured width from `start`, each end inside it by at most its glyph's bearing (8 glyph
    // pixels here, "1" at the left) and the smoothed edge's pixel: far less than a glyph's advance (17 glyph
    // pixels for the colon, 35 for a digit), which a glyph placed apart from the measure moves an end by.
    const auto expectSpan = [&](const Ink& ink, float start, float width, float scale) {
        ASSERT_TRUE(ink.found);
        const float slack = 1.0f + screenPixels(8.0f, scale);
        EXPECT_GE(ink.left, start - 1.0f);
        EXPECT_LE(ink.left, start + slack);
        EXPECT_LE(ink.right, start + width + 1.0f);
        EXPECT_GE(ink.right, start + width - slack);
    };

    const std::string line = "12:34.56";
    const struct Case {
        const char* what;
        Anchor anchor;
        float x, y, scale;
    } cases[] = {
        {"right end at the anchor", Anchor::Right, 0.97f, 0.9f, 1.0f},
        {"right end at the anchor, larger", Anchor::Right, 0.97f, 0.5f, 1.5f},
        {"right end at the anchor, smaller", Anchor::Right, 0.5f, -0.5f, 0.6f},
        {"centred", Anchor::Centre, 0.0f, 0.0f, 1.0f},
        {"centred off the middle, larger", Anchor::Centre, -0.3f, -0.6f, 1.5f},
        {"left end at the anchor", Anchor::Left, -0.9f, 0.2f, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.overlayScale = c.scale;
        const float width = screenPixels(static_cast<float>(text.lineWidth(line)), c.scale);
        ASSERT_GT(width, 50.0f);
        const Ink ink = drawAndFind([&] { text.drawAnchored(line, c.x, c.y, c.anchor); });
        const float anchor = (c.x * 0.5f + 0.5f) * Width;
        const float toStart = c.anchor == Anchor::Left ? 0.0f : c.anchor == Anchor::Right ? width : 0.5f * width;
        expectSpan(ink, anchor - toStart, width, c.scale);
        // Digits and the colon have no descenders: the ink's lowest row is the baseline's.
        EXPECT_NEAR(ink.bottom, (c.y * 0.5f + 0.5f) * Height, 1.5f);
    }

    SCOPED_TRACE("\"Paused\" over a frozen picture, centred and larger");
    state.overlayScale = 1.0f;
    const float width = screenPixels(static_cast<float>(text.lineWidth("Paused")), 1.6f);
    expectSpan(drawAndFind([&] { text.drawCentred("Paused", 0.87f, 1.6f); }), 0.5f * (Width - width), width, 1.6f);
}

// A glyph's smoothed edge stays its own: sampling past one side of a glyph must not bring in the other side, or
// the stem of a "p" leaves a hair down its right edge and its tail a line over its top.
TEST_F(OnScreenTextPixelTest, AGlyphsEdgeDoesNotReachRoundToItsFarSide) {
    state.overlayScale = 3.0f;
    const float baselineRow = (0.0f * 0.5f + 0.5f) * Height;
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    text.bind();
    text.drawAnchored("p", 0.0f, 0.0f, OnScreenText::Anchor::Centre);
    std::vector<unsigned char> pixels(Width * Height * 4);
    glReadPixels(0, 0, Width, Height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // The rightmost faint ink of the bowl (above the baseline) and of the tail (well below it).
    int bowlLeft = Width, bowlRight = -1, tailRight = -1;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x) {
            if (pixels[(y * Width + x) * 4 + 1] <= 16) continue;
            if (y > baselineRow + 2) {
                bowlLeft = std::min(bowlLeft, x);
                bowlRight = std::max(bowlRight, x);
            } else if (y < baselineRow - 4) {
                tailRight = std::max(tailRight, x);
            }
        }
    ASSERT_GT(bowlRight - bowlLeft, 20);
    ASSERT_GE(tailRight, bowlLeft);
    // The tail is the stem alone, in the left half of the letter.
    EXPECT_LT(tailRight, (bowlLeft + bowlRight) / 2);
}

// In wireframe the text is still filled, and the scene's line mode is back afterwards.
TEST_F(OnScreenTextPixelTest, WireframeStillDrawsFilledText) {
    GreenCount filled = drawAndCount();
    state.wireframe = true;
    glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
    GreenCount wire = drawAndCount();
    EXPECT_EQ(wire.inPlace, filled.inPlace);
    GLint mode[2] = {0, 0};
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
}

}  // namespace
