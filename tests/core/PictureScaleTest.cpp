// The 3D picture drawn at half the window's size and scaled up to it: what is drawn over it (here the player's
// pause line, over a frozen picture drawn again) stays as sharp as at the full size, and the picture under it
// is the full-size picture, only softer.
#include <cstdlib>
#include <string>
#include <vector>

#include "core/GameFixture.h"

namespace {

/// The window's pixels as the last frame left them before its swap.
std::vector<unsigned char> lastPicture;

void keepPictureBeforeSwap(const char* phase) {
    if (std::string(phase) != "help") return;
    lastPicture.assign(static_cast<size_t>(state.screenWidth) * state.screenHeight * 3, 0);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, state.screenWidth, state.screenHeight, GL_RGB, GL_UNSIGNED_BYTE, lastPicture.data());
}

int largestChannelDifference(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, size_t pixel) {
    int largest = 0;
    for (size_t c = 0; c < 3; ++c) largest = std::max(largest, std::abs(a[3 * pixel + c] - b[3 * pixel + c]));
    return largest;
}

class PictureScaleTest : public GameFixture {
protected:
    /// The frozen picture with "Paused" over it, drawn at `scale`.
    std::vector<unsigned char> pausedPicture(float scale) {
        game.renderScale.fix(scale);
        game.pause();
        EXPECT_EQ(game.phase, Game::Phase::Paused);
        std::vector<unsigned char> picture = lastPicture;
        game.resume();
        return picture;
    }
};

TEST_F(PictureScaleTest, ByDefaultThePictureGoesStraightToTheWindowAtTheFullSize) {
    // The fixture's frames take no time on the test's clock: nothing is slow, so the automatic choice stays at
    // the full size and the 3D passes draw into the window itself, as every picture test expects.
    EXPECT_TRUE(game.renderScale.automatic);
    frames(90);
    EXPECT_FLOAT_EQ(game.renderScale.scale, 1.0f);
    EXPECT_EQ(game.renderScale.changes, 0);
    EXPECT_FLOAT_EQ(state.renderScale, 1.0f);
    EXPECT_FALSE(game.sceneTarget.inUse);
    EXPECT_EQ(game.sceneTarget.width, state.screenWidth);
    EXPECT_EQ(game.sceneTarget.height, state.screenHeight);
}

TEST_F(PictureScaleTest, AtHalfSizeTheTextStaysSharpOverTheSameSofterPicture) {
    game.phaseDone = keepPictureBeforeSwap;
    // The same frozen moment each time: no time passes, so nothing moves between the pictures.
    game.renderScale.fix(1.0f);
    Clock::set(clock);
    game.frame();
    const std::vector<unsigned char> withoutText = lastPicture;
    EXPECT_FALSE(game.sceneTarget.inUse) << "at the full size the picture goes straight to the window";
    const std::vector<unsigned char> full = pausedPicture(1.0f);
    const std::vector<unsigned char> half = pausedPicture(0.5f);
    EXPECT_TRUE(game.sceneTarget.inUse);
    EXPECT_EQ(game.sceneTarget.width, state.screenWidth / 2);
    EXPECT_EQ(game.sceneTarget.height, state.screenHeight / 2);
    game.phaseDone = nullptr;
    ASSERT_EQ(full.size(), half.size());

    // The line's pixels: where the paused picture is far from the same picture without it.
    const size_t pixels = full.size() / 3;
    size_t textPixels = 0, sameTextPixels = 0, pictureDifferent = 0;
    long long pictureDifference = 0;
    for (size_t p = 0; p < pixels; ++p) {
        if (largestChannelDifference(full, withoutText, p) > 96) {
            ++textPixels;
            sameTextPixels += largestChannelDifference(full, half, p) <= 3;
            continue;
        }
        const int difference = largestChannelDifference(full, half, p);
        pictureDifference += difference;
        pictureDifferent += difference > 3;
    }
    ASSERT_GT(textPixels, 200u) << "the pause line was not found";
    // Its edges blend over a softer picture; the glyphs themselves are drawn at the window's own pixels.
    EXPECT_GT(sameTextPixels, textPixels * 9 / 10) << sameTextPixels << " of " << textPixels << " text pixels alike";
    EXPECT_GT(pictureDifferent, pixels / 100) << "the half-size picture looks like the full one pixel for pixel";
    EXPECT_LT(static_cast<double>(pictureDifference) / static_cast<double>(pixels - textPixels), 8.0)
        << "the half-size picture is not the same view";
}

}  // namespace
