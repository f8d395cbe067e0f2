// The grey shapes on the item cards: each is its item's outline as the player meets it on the course (seen
// along x, upright), grey, with soft edges, and clear of the card's frame.
#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ModelTriangles.h"
#include "support/TestSupport.h"

namespace {

struct Shape {
    const char* picture;
    const char* model;
};
// The order matters: the test names at the end of the file are picked by index into this array.
const Shape Shapes[] = {{"./res/BLENDER/Gameinformation/plectrumSilhouette.png", "./res/BLENDER/Plectrum/plectrum.dae"},
                        {"./res/BLENDER/Gameinformation/celloSilhouette.png", "./res/BLENDER/Classic_Map/specialItem.dae"}};

/// Extent (width, height) of the model seen along x with y up, and how much of that box its triangles cover,
/// counted on a grid of points.
struct Outline {
    float width = 0, height = 0, fill = 0;
};

// Projects the corners along x, with z as the horizontal axis and y as the vertical one, and takes
// the bounding box. Then it tests a grid of points in that box against each triangle to find the
// covered share.
Outline outlineOf(const std::vector<assetgentest::Corner>& corners) {
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& c : corners) {
        lo = glm::min(lo, glm::vec2(c.position.z, c.position.y));
        hi = glm::max(hi, glm::vec2(c.position.z, c.position.y));
    }
    Outline o{hi.x - lo.x, hi.y - lo.y, 0};
    const int Grid = 160;
    std::vector<char> covered(Grid * Grid, 0);
    for (size_t t = 0; t + 2 < corners.size(); t += 3) {
        glm::vec2 a(corners[t].position.z, corners[t].position.y), b(corners[t + 1].position.z, corners[t + 1].position.y),
            c(corners[t + 2].position.z, corners[t + 2].position.y);
        // Twice the signed area of the projected triangle. A triangle seen edge-on has none and is
        // skipped, since the weights below divide by it.
        float area = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
        if (std::fabs(area) < 1e-12f) continue;
        for (int j = 0; j < Grid; ++j)
            for (int i = 0; i < Grid; ++i) {
                // Points sit at cell centres: with i = 0 the point lies 0.5 / 160 of the width in
                // from the left side, so no sample falls exactly on the border of the box.
                glm::vec2 p = lo + (hi - lo) * glm::vec2((i + 0.5f) / Grid, (j + 0.5f) / Grid);
                // Barycentric weights of the point; the third is 1 - wa - wb. Dividing by the
                // signed area gives the same result for both windings, so triangles facing either
                // way count. Overlapping triangles mark the same cell once.
                float wa = ((b.x - p.x) * (c.y - p.y) - (c.x - p.x) * (b.y - p.y)) / area;
                float wb = ((c.x - p.x) * (a.y - p.y) - (a.x - p.x) * (c.y - p.y)) / area;
                if (wa >= 0 && wb >= 0 && wa + wb <= 1) covered[j * Grid + i] = 1;
            }
    }
    o.fill = static_cast<float>(std::count(covered.begin(), covered.end(), 1)) / (Grid * Grid);
    return o;
}

class ItemSilhouette : public ::testing::TestWithParam<Shape> {
protected:
    void SetUp() override {
        if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
    }
};

TEST_P(ItemSilhouette, IsTheItemsOutlineInGreyWithSoftEdges) {
    const Shape& shape = GetParam();
    int w = 0, h = 0, n = 0;
    // The last argument forces four channels whatever the file holds, so the offsets below can
    // rely on four bytes per pixel.
    unsigned char* rgba = stbi_load(shape.picture, &w, &h, &n, 4);
    ASSERT_NE(rgba, nullptr) << shape.picture;
    // The pixels are copied and the loader's buffer freed at once, because a failing ASSERT
    // further down returns from the test early.
    std::vector<unsigned char> px(rgba, rgba + static_cast<size_t>(w) * h * 4);
    stbi_image_free(rgba);
    auto alpha = [&](int x, int y) { return px[(static_cast<size_t>(y) * w + x) * 4 + 3]; };

    // The box starts inside out, so the first pixel that counts sets all four sides.
    int solid = 0, edge = 0, x0 = w, y0 = h, x1 = -1, y1 = -1, worstGreyness = 0, darkest = 255, lightest = 0;
    bool frameClear = true;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            // A fully transparent pixel is not seen, so its colour must not affect the grey
            // checks.
            if (p[3] == 0) continue;
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1) frameClear = false;
            // The largest gap between two channels. A pixel of (100, 104, 98) has gaps of 4, 6 and
            // 2 and so counts as 6, within the limit of 12 below.
            worstGreyness = std::max({worstGreyness, std::abs(p[0] - p[1]), std::abs(p[1] - p[2]), std::abs(p[0] - p[2])});
            darkest = std::min<int>(darkest, p[0]);
            lightest = std::max<int>(lightest, p[0]);
            if (p[3] == 255) {
                ++solid;
            } else {
                ++edge;
            }
            // The box takes pixels of at least half opacity, so the faint outer part of a soft
            // edge does not widen it.
            if (alpha(x, y) >= 128) {
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        }
    // This has to stop the test: one opaque pixel is enough to make the box valid, and the ratios
    // below divide by its sides.
    ASSERT_GT(solid, w * h / 20) << "the shape is (almost) blank";
    EXPECT_TRUE(frameClear) << "the shape touches the card's edge";
    EXPECT_LE(worstGreyness, 12) << "the shape is not grey";
    EXPECT_GE(darkest, 50) << "a grey, not black: the card shows an item still to win";
    EXPECT_LE(lightest, 190) << "a grey, not white: it must stand out on the white card";
    EXPECT_GT(edge, 0) << "the outline has hard, stepped edges";
    EXPECT_LT(edge, solid) << "the shape is all haze";

    const Outline model = outlineOf(assetgentest::loadTriangles(shape.model));
    ASSERT_GT(model.width * model.height, 0.0f) << shape.model << " did not load";
    // Both bounds are inclusive, hence the + 1: columns 10 to 19 are ten pixels wide.
    const float width = static_cast<float>(x1 - x0 + 1), height = static_cast<float>(y1 - y0 + 1);
    // The tolerance is six percent of the model's own ratio, so a model ratio of 0.5 accepts 0.47
    // to 0.53. Comparing ratios makes the picture's resolution irrelevant.
    EXPECT_NEAR(width / height, model.width / model.height, 0.06f * model.width / model.height)
        << "the shape is not the item seen upright from its broad side";
    // Counts with the same half-opacity threshold that set the box, giving the picture's
    // counterpart to the grid coverage of the model.
    int inBox = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) inBox += alpha(x, y) >= 128;
    EXPECT_NEAR(inBox / (width * height), model.fill, 0.05f) << "the shape fills its box unlike the item";
    // The longer side nearly spans the card, so the shape is as large as the card allows.
    EXPECT_GT(std::max(width, height), 0.7f * std::max(w, h));
}

INSTANTIATE_TEST_SUITE_P(Items, ItemSilhouette, ::testing::ValuesIn(Shapes), [](const auto& info) {
    return std::string(info.index == 0 ? "Plectrum" : "Cello");
});

}  // namespace
