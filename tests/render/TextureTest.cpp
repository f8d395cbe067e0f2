// Textures: decoding to RGBA, numbered sequences, failure messages, and the game-wide filter state.
#include "base/GameState.h"
#include "render/Texture.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Pixels = std::vector<unsigned char>;

// Reads one mipmap level back as RGBA bytes, first uploaded row first. The buffer is sized from
// the level itself, so a one-pixel texture gives 4 bytes, and rows of 4-byte pixels need no
// padding at GL's default pack alignment. It leaves 0 bound on the active unit: a test that looks
// at the binding must bind its texture again afterwards.
Pixels readBack(GLuint texture, int level = 0) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_HEIGHT, &height);
    Pixels pixels(static_cast<size_t>(width) * height * 4);
    glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return pixels;
}

// Width of one mipmap level. GL reports 0 for a level that was never defined, so a width of 1 also
// proves that the level exists. Like readBack, it leaves 0 bound.
GLint levelWidth(GLuint texture, int level) {
    glBindTexture(GL_TEXTURE_2D, texture);
    GLint width = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, level, GL_TEXTURE_WIDTH, &width);
    glBindTexture(GL_TEXTURE_2D, 0);
    return width;
}

/// A uniform grey JPEG frame; JPEG is lossy, so frames are told apart by grey levels far from each other.
void writeFrame(const std::string& file, unsigned char grey) {
    // expectGrey counts on this side: it wants 8 x 8 pixels of 4 bytes.
    const int side = 8;
    Pixels pixels(side * side * 3, grey);
    ASSERT_TRUE(stbi_write_jpg(file.c_str(), side, side, 3, pixels.data(), 95));
}

// Checks one frame written by writeFrame. The size tells a real frame from the one-pixel
// placeholder and guards the indexing below. JPEG may shift a level slightly, hence the tolerance
// of 4, while the frames compared within a sequence lie at least 50 apart. Alpha must be 255
// because JPEG has none. A failed ASSERT leaves only this helper, not the calling test.
void expectGrey(GLuint texture, int grey) {
    Pixels pixels = readBack(texture);
    ASSERT_EQ(pixels.size(), 8u * 8u * 4u);
    for (int channel = 0; channel < 3; ++channel) EXPECT_NEAR(pixels[channel], grey, 4) << "channel " << channel;
    EXPECT_EQ(pixels[3], 255);
}

// The exact text on stderr for a file that cannot be opened: two lines with the reason, then the
// general line, which a file that opens but cannot be decoded gets alone.
std::string failureLines(const std::string& file, const char* reason) {
    return "Failed to open " + file + "\nThe reason *may* have been " + reason +
           "\nTexture loading failed for texture: " + file + "\n";
}

/// A failed load still yields a complete one-pixel texture.
void expectPlaceholder(GLuint texture) {
    // A nonzero name is not enough: glIsTexture is true only once the name has been bound. Width 1
    // together with 4 bytes read back makes the height 1 as well.
    EXPECT_NE(texture, 0u);
    EXPECT_TRUE(glIsTexture(texture));
    EXPECT_EQ(levelWidth(texture, 0), 1);
    EXPECT_EQ(readBack(texture).size(), 4u);
}

// The filter pair and modes live in the global state, which outlasts a test. It is reset on both
// sides, so that a toggle made here reaches neither the next test of this fixture nor tests
// elsewhere.
class TextureTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::glContext();
        state.reset();
    }
    void TearDown() override { state.reset(); }
};

TEST_F(TextureTest, AnyComponentCountIsUploadedAsRgbaInFileOrder) {
    // 2 x 2 with every byte different, so a lost channel or a flipped row shows.
    struct Case {
        int components;
        std::vector<int> expectedPixel0, expectedPixel2;  // top-left, bottom-left
    };
    // Pixels are 50 apart and a pixel's channels span at most 33, so no two bytes are equal; the
    // largest, pixel 3 channel 3, is 203 and fits. Pixel 2 channel 1 is 20 + 100 + 11 = 131.
    auto byte = [](int pixel, int channel) { return static_cast<unsigned char>(20 + 50 * pixel + 11 * channel); };
    // One component is grey and two are grey with alpha: the grey is repeated in red, green and
    // blue, and the second byte becomes alpha, so 20, 31 turns into 20, 20, 20, 31. Without an
    // alpha in the file it is 255.
    const Case cases[] = {
        {1, {20, 20, 20, 255}, {120, 120, 120, 255}},
        {2, {20, 20, 20, 31}, {120, 120, 120, 131}},
        {3, {20, 31, 42, 255}, {120, 131, 142, 255}},
        {4, {20, 31, 42, 53}, {120, 131, 142, 153}},
    };
    const std::string dir = testsupport::scratchDir();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.components);
        Pixels source;
        for (int pixel = 0; pixel < 4; ++pixel) {
            for (int channel = 0; channel < c.components; ++channel) source.push_back(byte(pixel, channel));
        }
        const std::string file = dir + "/image" + std::to_string(c.components) + ".png";
        ASSERT_TRUE(stbi_write_png(file.c_str(), 2, 2, c.components, source.data(), 2 * c.components));

        testing::internal::CaptureStderr();
        Texture texture(file, false, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
        EXPECT_FALSE(texture.sequence);
        EXPECT_EQ(texture.frames, nullptr);
        EXPECT_EQ(texture.getPath(), file);
        Pixels pixels = readBack(texture.id);
        ASSERT_EQ(pixels.size(), 16u);
        // A row is two pixels, 8 bytes, so bytes 0 to 3 are the file's top-left pixel and bytes 8
        // to 11 its bottom-left one. A flipped upload would swap the two.
        EXPECT_EQ(std::vector<int>(pixels.begin(), pixels.begin() + 4), c.expectedPixel0);
        EXPECT_EQ(std::vector<int>(pixels.begin() + 8, pixels.begin() + 12), c.expectedPixel2);
        // The full mipmap chain is there whatever the mipmap mode.
        EXPECT_EQ(levelWidth(texture.id, 1), 1);
    }
}

TEST_F(TextureTest, MissingOrUndecodableFileReportsAndStillYieldsATexture) {
    const std::string dir = testsupport::scratchDir();
    const std::string missing = dir + "/missing.png";
    const std::string garbage = dir + "/garbage.png";
    testsupport::writeFile(garbage, "this is not an image");
    struct Case {
        std::string file, message;
    };
    // Two ways to fail: the first file cannot be opened, the second opens but does not decode and
    // so has no system reason to report.
    const Case cases[] = {
        {missing, failureLines(missing, "No such file or directory")},
        {garbage, "Texture loading failed for texture: " + garbage + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        testing::internal::CaptureStderr();
        Texture texture(c.file, false, 0);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.message);
        expectPlaceholder(texture.id);
    }
}

// Frame n is read from the base path followed by " (n).JPG", counting from 1, and lands in
// frames[n - 1]. The two decoys are grey 250, a level no expected frame has, so taking either one
// in would show.
TEST_F(TextureTest, SequenceLoadsFramesOneToNWithUpperCaseExtension) {
    const std::string base = testsupport::scratchDir() + "/queen";
    writeFrame(base + " (0).JPG", 250);  // never part of a sequence
    writeFrame(base + " (1).JPG", 40);
    writeFrame(base + " (2).JPG", 120);
    writeFrame(base + " (3).JPG", 200);
    writeFrame(base + " (4).jpg", 250);  // lower-case extension: not the fourth frame

    testing::internal::CaptureStderr();
    Texture sequence(base, true, 3);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(sequence.sequence);
    // A sequence keeps its textures in frames only; the single-image name stays 0.
    EXPECT_EQ(sequence.id, 0u);
    EXPECT_EQ(sequence.getPath(), base);
    ASSERT_NE(sequence.frames, nullptr);
    ASSERT_EQ(sequence.frameCount, 3);
    const int greys[3] = {40, 120, 200};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        expectGrey(sequence.frames[i], greys[i]);
    }

    testing::internal::CaptureStderr();
    // Asking for a fourth frame must miss the lower-case decoy and report the upper-case name.
    // This relies on a case-sensitive file system; elsewhere the decoy would open and nothing
    // would be reported.
    Texture longer(base, true, 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), failureLines(base + " (4).JPG", "No such file or directory"));
}

// A long sequence comes in shares, one per loop iteration: frame by frame in order, none twice, the last share
// cut at the end; and a load between two frames leaves the texture the frame had bound where it was.
TEST_F(TextureTest, SequenceLoadedInSharesMatchesTheWholeAndKeepsTheBinding) {
    const std::string base = testsupport::scratchDir() + "/shares";
    const int greys[5] = {20, 70, 120, 170, 220};
    for (int i = 0; i < 5; ++i) writeFrame(base + " (" + std::to_string(i + 1) + ").JPG", greys[i]);
    Texture bound(base + " (1).JPG", false, 0);
    glBindTexture(GL_TEXTURE_2D, bound.id);

    // The last argument puts the loading off: the frame count and the array are there at once,
    // with every name still 0 until loadFrames reaches it.
    Texture sequence(base, true, 5, true);
    ASSERT_EQ(sequence.frameCount, 5);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sequence.frames[i], 0u) << "frame " << i + 1 << " loaded before its share";
    // Five frames in shares of two: 2, 4, then 5, where the third share is cut to one frame and
    // reports completion. The fourth call finds nothing left, still returns true and leaves the
    // count at 5.
    const struct {
        int share;
        bool complete;
        int loaded;
    } shares[] = {{2, false, 2}, {2, false, 4}, {2, true, 5}, {2, true, 5}};
    for (const auto& step : shares) {
        EXPECT_EQ(sequence.loadFrames(step.share), step.complete);
        EXPECT_EQ(sequence.framesLoaded, step.loaded);
    }
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        expectGrey(sequence.frames[i], greys[i]);
    }
    // expectGrey has left 0 bound, so the texture is bound again before the load whose effect on
    // the binding is checked.
    glBindTexture(GL_TEXTURE_2D, bound.id);
    Texture later(base + " (2).JPG", false, 0);
    GLint after = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &after);
    EXPECT_EQ(static_cast<GLuint>(after), bound.id) << "a load changed the frame's bound texture";
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Start-up builds a throwaway mipmap chain between loads: the texture bound before is bound after.
TEST_F(TextureTest, PreparingTheMipmapsKeepsTheBinding) {
    // A texture of the test's own, with a nonzero name, so that a call which simply unbound at the
    // end would be noticed.
    GLuint bound = 0;
    glGenTextures(1, &bound);
    glBindTexture(GL_TEXTURE_2D, bound);
    Texture::prepareMipmaps();
    GLint after = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &after);
    EXPECT_EQ(static_cast<GLuint>(after), bound);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &bound);
}

// A missing frame keeps its place: the placeholder goes into frames[2] and the fourth file stays
// at frames[3] instead of moving up. Only the missing file is reported.
TEST_F(TextureTest, MissingFrameIsReportedAndTheOthersLoad) {
    const std::string base = testsupport::scratchDir() + "/screen";
    writeFrame(base + " (1).JPG", 30);
    writeFrame(base + " (2).JPG", 110);
    writeFrame(base + " (4).JPG", 210);

    testing::internal::CaptureStderr();
    Texture sequence(base, true, 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), failureLines(base + " (3).JPG", "No such file or directory"));
    ASSERT_EQ(sequence.frameCount, 4);
    expectGrey(sequence.frames[0], 30);
    expectGrey(sequence.frames[1], 110);
    expectPlaceholder(sequence.frames[2]);
    expectGrey(sequence.frames[3], 210);
}

// None of the sequence's files exist, so the empty stderr also shows that no frame was tried.
TEST_F(TextureTest, ZeroFrameSequenceLoadsNothing) {
    testing::internal::CaptureStderr();
    Texture empty(testsupport::scratchDir() + "/none", true, 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(empty.frames, nullptr);
    EXPECT_EQ(empty.id, 0u);
}

TEST_F(TextureTest, DestructorReleasesImageAndEveryFrame) {
    const std::string dir = testsupport::scratchDir();
    testsupport::writePng(dir + "/single.png", 4, 4, 3, 90);
    for (int i = 1; i <= 3; ++i) writeFrame(dir + "/frames (" + std::to_string(i) + ").JPG", 90);

    auto* single = new Texture(dir + "/single.png", false, 0);
    auto* sequence = new Texture(dir + "/frames", true, 3);
    // The names are copied out because the frames array cannot be read once its owner is deleted.
    // No texture is created between the deletes and the last check, so GL cannot have handed a
    // freed name out again.
    std::vector<GLuint> names = {single->id, sequence->frames[0], sequence->frames[1], sequence->frames[2]};
    for (GLuint name : names) EXPECT_TRUE(glIsTexture(name));
    delete single;
    delete sequence;
    for (GLuint name : names) EXPECT_FALSE(glIsTexture(name)) << name;
}

TEST_F(TextureTest, FilterTableFromStartUp) {
    // Each step is one call; the filters after it are checked.
    struct Step {
        char call;  // 's' toggleSampling, 'm' cycleMipmapMode
        GLenum minFilter, magFilter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // The minifying filter combines the sampling with the mipmap mode, which cycles through off,
    // nearest and linear; the magnifying filter follows the sampling alone. Two mipmap presses and
    // a toggle give GL_NEAREST_MIPMAP_LINEAR with GL_NEAREST. Two toggles from start-up end at
    // GL_LINEAR, not at the start-up filter, since the first call already takes the pair from the
    // table.
    const Case cases[] = {
        {"mipmap presses, bilinear",
         {{'m', GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
          {'m', GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
          {'m', GL_LINEAR, GL_LINEAR},
          {'m', GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR}}},
        {"sampling toggles, mipmaps off",
         {{'s', GL_NEAREST, GL_NEAREST}, {'s', GL_LINEAR, GL_LINEAR}}},
        {"sampling toggles, linear mipmaps",
         {{'m', GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},
          {'m', GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
          {'s', GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
          {'s', GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR}}},
        {"mipmap presses, nearest",
         {{'s', GL_NEAREST, GL_NEAREST},
          {'m', GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
          {'m', GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST},
          {'m', GL_NEAREST, GL_NEAREST}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every list of steps counts from start-up. Without the reset the second case would
        // inherit nearest mipmaps from the first, and its first toggle would give
        // GL_NEAREST_MIPMAP_NEAREST.
        state.reset();
        // Start-up does not take its pair from the table: bilinear without mipmaps, yet a mipmapped filter.
        EXPECT_EQ(state.minFilter, static_cast<GLenum>(GL_LINEAR_MIPMAP_LINEAR));
        EXPECT_EQ(state.magFilter, static_cast<GLenum>(GL_LINEAR));
        for (size_t i = 0; i < c.steps.size(); ++i) {
            SCOPED_TRACE(i);
            if (c.steps[i].call == 's') {
                toggleSampling();
            } else {
                cycleMipmapMode();
            }
            EXPECT_EQ(state.minFilter, c.steps[i].minFilter);
            EXPECT_EQ(state.magFilter, c.steps[i].magFilter);
        }
    }
}

TEST_F(TextureTest, BindingAppliesTheGameWidePair) {
    const std::string file = testsupport::scratchDir() + "/normals.png";
    testsupport::writePng(file, 4, 4, 3, 128);
    Texture normals(file, false, 0);
    toggleSampling();
    cycleMipmapMode();  // nearest, nearest mipmaps

    // Leaves unit 2 active with the normal map bound there. The queries below depend on that, as
    // GL answers binding and parameter queries for the active unit.
    normals.bindNormalMap();
    GLint unit = 0, bound = 0, minFilter = 0, magFilter = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &unit);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(unit, GL_TEXTURE2);
    EXPECT_EQ(static_cast<GLuint>(bound), normals.id);
    EXPECT_EQ(minFilter, GL_NEAREST_MIPMAP_NEAREST);
    EXPECT_EQ(magFilter, GL_NEAREST);

    // The next mode change reaches the texture at its next bind.
    toggleSampling();
    // Writes the current pair to the texture bound on the active unit, still the normal map. The
    // toggle changed only the sampling, so the nearest mipmap mode remains in the expected filter.
    applySampling();
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, &magFilter);
    EXPECT_EQ(minFilter, GL_LINEAR_MIPMAP_NEAREST);
    EXPECT_EQ(magFilter, GL_LINEAR);
    // Unbind first, while unit 2 is still active: in the other order unit 0 would be cleared and
    // the normal map left bound on unit 2.
    glBindTexture(GL_TEXTURE_2D, 0);
    glActiveTexture(GL_TEXTURE0);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

}  // namespace
