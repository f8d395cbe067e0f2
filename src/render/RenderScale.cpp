#include "render/RenderScale.h"

#include <algorithm>
#include <cstring>

#include "platform/Clock.h"

const float RenderScale::Steps[StepCount] = {1.0f, 0.9f, 0.8f, 0.7f, 0.6f, 0.5f};

bool RenderScale::choose(const char* word) {
    if (std::strcmp(word, "auto") == 0) {
        fix(0.0f);
        return true;
    }
    const char* const fixedWords[] = {"100", "75", "50"};
    const float fixedScales[] = {1.0f, 0.75f, 0.5f};
    for (int i = 0; i < 3; ++i)
        if (std::strcmp(word, fixedWords[i]) == 0) {
            fix(fixedScales[i]);
            return true;
        }
    return false;
}

void RenderScale::fix(float fixedScale) {
    automatic = fixedScale <= 0.0f;
    scale = automatic ? 1.0f : fixedScale;
    step = 0;
    begun = -1.0;
    changedAt = -1.0;
    framesSinceChange = 0;
    costCount = 0;
    nextCost = 0;
}

void RenderScale::frameBegins() { begun = Clock::now(); }

void RenderScale::frameEnds() {
    if (begun < 0.0) return;
    const double now = Clock::now();
    const double cost = now - begun;
    begun = -1.0;
    if (!automatic) return;
    if (changedAt < 0.0) changedAt = now;
    costs[nextCost] = cost;
    nextCost = (nextCost + 1) % Window;
    costCount = std::min(costCount + 1, Window);
    ++framesSinceChange;
    if (framesSinceChange < SettleFrames || now - changedAt < SettleSeconds) return;

    // The median, not the mean: one long frame (a room being built) says nothing about the frames to come.
    const double typical = median();
    if (typical > SlowShare * budgetSeconds && step + 1 < StepCount) {
        changeTo(step + 1, now);
    } else if (typical < QuickShare * budgetSeconds && step > 0) {
        // A step up must not come straight back down: the drawing's cost grows with the pixels, the square of
        // the scale, and the step is taken only while that estimate stays inside the budget, so two scales
        // never take turns.
        const float up = Steps[step - 1] / Steps[step];
        if (typical * up * up < budgetSeconds) changeTo(step - 1, now);
    }
}

void RenderScale::changeTo(int newStep, double now) {
    step = newStep;
    scale = Steps[step];
    ++changes;
    changedAt = now;
    framesSinceChange = 0;
    // What was measured at the old scale says nothing of the new one.
    costCount = 0;
    nextCost = 0;
}

double RenderScale::median() const {
    double sorted[Window];
    std::copy(costs, costs + costCount, sorted);
    std::sort(sorted, sorted + costCount);
    if (costCount == 0) return 0.0;
    return costCount % 2 ? sorted[costCount / 2] : 0.5 * (sorted[costCount / 2 - 1] + sorted[costCount / 2]);
}
