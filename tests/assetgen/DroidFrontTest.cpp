// The droid must show which way it drives: seen from above, as the follow camera mostly sees it, its picture
// turned half round must differ from itself, and its marks gather towards the front. They are colour on its
// old shell, so the box the game builds from the model keeps the size the courses were tuned with.
#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "ModelTriangles.h"
#include "support/TestSupport.h"

namespace {

using assetgentest::Corner;
using assetgentest::loadTriangles;

const char* DroidModel = "./res/BLENDER/Character/droid.dae";

/// The model seen straight from above on a square grid centred on its origin: per cell the colour of the
/// highest surface, or nothing.
class TopView {
public:
    static constexpr int Cells = 96;
    static constexpr float HalfWidth = 0.13f;

    explicit TopView(const std::vector<Corner>& corners) : colour(Cells * Cells), height(Cells * Cells, -1e9f) {
        for (size_t t = 0; t + 2 < corners.size(); t += 3) paint(corners[t], corners[t + 1], corners[t + 2]);
    }
    const std::optional<glm::vec3>& at(int i, int j) const { return colour[j * Cells + i]; }
    static float centre(int i) { return -HalfWidth + (i + 0.5f) * 2.0f * HalfWidth / Cells; }

private:
    void paint(const Corner& a, const Corner& b, const Corner& c) {
        glm::vec2 pa(a.position.x, a.position.z), pb(b.position.x, b.position.z), pc(c.position.x, c.position.z);
        float area = (pb.x - pa.x) * (pc.y - pa.y) - (pc.x - pa.x) * (pb.y - pa.y);
        if (std::fabs(area) < 1e-12f) return;
        for (int j = 0; j < Cells; ++j)
            for (int i = 0; i < Cells; ++i) {
                glm::vec2 p(centre(i), centre(j));
                float wa = ((pb.x - p.x) * (pc.y - p.y) - (pc.x - p.x) * (pb.y - p.y)) / area;
                float wb = ((pc.x - p.x) * (pa.y - p.y) - (pa.x - p.x) * (pc.y - p.y)) / area;
                float wc = 1.0f - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                float y = wa * a.position.y + wb * b.position.y + wc * c.position.y;
                if (y <= height[j * Cells + i]) continue;
                height[j * Cells + i] = y;
                colour[j * Cells + i] = wa * a.colour + wb * b.colour + wc * c.colour;
            }
    }
    std::vector<std::optional<glm::vec3>> colour;
    std::vector<float> height;
};

class DroidFront : public ::testing::Test {
protected:
    void SetUp() override {
        if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
        corners = loadTriangles(DroidModel);
        ASSERT_FALSE(corners.empty()) << DroidModel << " did not load";
    }
    std::vector<Corner> corners;
};

TEST_F(DroidFront, FromAboveItLooksDifferentTurnedHalfRound) {
    TopView view(corners);
    int covered = 0, different = 0;
    float forwardX = 0.0f, backwardX = 0.0f;
    for (int j = 0; j < TopView::Cells; ++j)
        for (int i = 0; i < TopView::Cells; ++i) {
            // Turned half round about the upright axis, (x, z) shows what (-x, -z) showed.
            const auto& here = view.at(i, j);
            const auto& turned = view.at(TopView::Cells - 1 - i, TopView::Cells - 1 - j);
            if (!here || !turned) continue;
            ++covered;
            glm::vec3 d = glm::abs(*here - *turned);
            if (std::max({d.r, d.g, d.b}) > 0.3f) ++different;
            // Where the marks sit: how far the top's colours stray from the white shell, front half and back half.
            float mark = glm::length(glm::vec3(0.96f, 0.95f, 0.92f) - *here);
            (TopView::centre(i) > 0 ? forwardX : backwardX) += mark;
        }
    ASSERT_GT(covered, TopView::Cells * TopView::Cells / 4) << "the droid hardly shows from above";
    const float share = static_cast<float>(different) / covered;
    EXPECT_GT(share, 0.3f) << "seen from above, the droid turned half round looks almost the same";
    // Forward is +x at heading 0 (Transform::getForward): the front half must carry more of the marks.
    EXPECT_GT(forwardX, 1.5f * backwardX) << "the marks do not gather towards the front (+x)";
}

TEST_F(DroidFront, KeepsTheSizeItsBodyIsBuiltFrom) {
    // The game's box: per axis the model's extent stretched to include the origin (Mesh::size).
    glm::vec3 lo(0.0f), hi(0.0f);
    for (const Corner& c : corners) {
        lo = glm::min(lo, c.position);
        hi = glm::max(hi, c.position);
    }
    const glm::vec3 size = hi - lo;
    // What the courses and the jumps were tuned with; the front's marks must not change it.
    const glm::vec3 tuned(0.2170f, 0.3900f, 0.2080f);
    EXPECT_NEAR(size.x, tuned.x, 5e-4f);
    EXPECT_NEAR(size.y, tuned.y, 5e-4f);
    EXPECT_NEAR(size.z, tuned.z, 5e-4f);
}

}  // namespace
