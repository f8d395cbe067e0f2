// The automatic render scale, driven frame by frame through the game's clock: each frame's work costs what a
// table says for the scale it is drawn at, and the choice must find the scale that meets the budget, stay there,
// change at most once a second and never take turns between two scales.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <vector>

#include "platform/Clock.h"
#include "render/RenderScale.h"

namespace {

constexpr double Budget = 1.0 / 60.0;

struct Change {
    double at;
    int frame;
    float from, to;
};

struct Case {
    const char* what;
    double fixedMs;     ///< work that does not depend on the picture's size
    double perPixelMs;  ///< work of a full-size picture that shrinks with the pixels (the square of the scale)
    float settlesAt;
    /// From this frame on the drawing costs a tenth as much (a lighter room); -1 never.
    int lighterFrom = -1;
    float settlesLighterAt = 1.0f;
    /// Every this many frames one frame takes half a second (a room being built); 0 never.
    int stallEvery = 0;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.what; }

class RenderScaleTest : public ::testing::TestWithParam<Case> {
protected:
    void TearDown() override { Clock::useRealTime(); }

    /// Plays `frames` frames; each frame's work costs the case's figure at the scale it is drawn at, then the
    /// swap waits for the rest of the refresh (a display's cap, which must not count as work).
    void play(RenderScale& scale, const Case& c, int frames, int firstFrame) {
        for (int frame = firstFrame; frame < firstFrame + frames; ++frame) {
            const float drawnAt = scale.scale;
            const double pixels = c.lighterFrom >= 0 && frame >= c.lighterFrom ? 0.1 * c.perPixelMs : c.perPixelMs;
            double work = (c.fixedMs + pixels * drawnAt * drawnAt) / 1000.0;
            if (c.stallEvery > 0 && frame % c.stallEvery == c.stallEvery - 1) work = 0.5;
            Clock::set(now);
            scale.frameBegins();
            now += work;
            Clock::set(now);
            scale.frameEnds();
            now = std::max(now, std::ceil(now / Budget - 1e-9) * Budget) + 1e-6;
            if (scale.scale != drawnAt) changes.push_back({now, frame, drawnAt, scale.scale});
        }
    }

    void expectCalmChanges() {
        for (size_t i = 1; i < changes.size(); ++i) {
            EXPECT_GE(changes[i].at - changes[i - 1].at, RenderScale::SettleSeconds - 1e-6) << "change " << i;
            EXPECT_GE(changes[i].frame - changes[i - 1].frame, RenderScale::SettleFrames) << "change " << i;
        }
    }

    double now = 10.0;
    std::vector<Change> changes;
};

TEST_P(RenderScaleTest, SettlesOnTheScaleThatMeetsTheBudget) {
    const Case& c = GetParam();
    RenderScale scale;
    const int half = 1200;  // twenty seconds of frames each half: enough for every step down and back up
    play(scale, c, half, 0);
    EXPECT_FLOAT_EQ(scale.scale, c.settlesAt);
    // Settled: the heavy half's changes all go one way (never back up to a scale it left as too slow).
    for (const Change& change : changes)
        if (change.frame < (c.lighterFrom >= 0 ? c.lighterFrom : half)) {
            EXPECT_LT(change.to, change.from) << change.frame;
        }
    const size_t heavyChanges = changes.size();
    play(scale, c, half, half);
    EXPECT_FLOAT_EQ(scale.scale, c.lighterFrom >= 0 ? c.settlesLighterAt : c.settlesAt);
    if (c.lighterFrom < 0) {
        EXPECT_EQ(changes.size(), heavyChanges) << "the scale left the one it had settled on";
    }
    expectCalmChanges();
}

// At 60 Hz the budget is 16.7 ms: above 18.3 ms the scale steps down, below 13.3 ms it may step up.
INSTANTIATE_TEST_SUITE_P(
    Costs, RenderScaleTest,
    ::testing::Values(
        Case{"light: the full size meets the budget", 2.0, 10.0, 1.0f},
        Case{"just over: one step down", 2.0, 17.0, 0.9f},
        // 33 ms at the full size, 17.7 ms at 0.7: inside the tolerance, so it stays there.
        Case{"full HD on a software renderer", 3.0, 30.0, 0.7f},
        Case{"hopeless: the smallest scale", 5.0, 100.0, 0.5f},
        // Drawing alone: 18.7 ms at 0.6, 13 ms at 0.5; the step back up would be over the budget again.
        Case{"between two scales", 0.0, 52.0, 0.5f},
        Case{"a lighter room: back up to the full size", 3.0, 30.0, 0.7f, 1200, 1.0f},
        Case{"a long frame now and then changes nothing", 2.0, 10.0, 1.0f, -1, 1.0f, 40}),
    [](const ::testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(RenderScaleChoice, CommandLineWordsFixTheScaleOrLeaveItAutomatic) {
    struct Word {
        const char* word;
        bool known, automatic;
        float scale;
    };
    for (const Word& w : {Word{"auto", true, true, 1.0f}, Word{"100", true, false, 1.0f},
                          Word{"75", true, false, 0.75f}, Word{"50", true, false, 0.5f},
                          Word{"60", false, false, 0.5f}, Word{"", false, false, 0.5f}}) {
        RenderScale scale;
        scale.fix(0.5f);
        EXPECT_EQ(scale.choose(w.word), w.known) << w.word;
        EXPECT_EQ(scale.automatic, w.automatic) << w.word;
        EXPECT_FLOAT_EQ(scale.scale, w.scale) << w.word;
    }
}

TEST(RenderScaleChoice, AFixedScaleStaysWhateverTheFramesCost) {
    RenderScale scale;
    scale.fix(0.75f);
    double now = 0.0;
    for (int frame = 0; frame < 300; ++frame) {
        Clock::set(now);
        scale.frameBegins();
        now += 0.1;
        Clock::set(now);
        scale.frameEnds();
    }
    Clock::useRealTime();
    EXPECT_FLOAT_EQ(scale.scale, 0.75f);
    EXPECT_EQ(scale.changes, 0);
}

}  // namespace
