#pragma once
// The share of the window's width and height the 3D picture is drawn at, and the automatic choice of it: slow
// frames lower it, frames well inside the budget raise it again. Time comes only from the platform Clock, read as
// a frame's work begins and as it ends (before the swap, which may wait for the display), so that a display's
// refresh cap is never taken for slowness and a test can give each frame its cost. Owns nothing.
class RenderScale {
public:
    /// The scales the automatic choice steps through, largest first: about a tenth of the side per step.
    static constexpr int StepCount = 6;
    static const float Steps[StepCount];
    /// Frames whose median work is weighed against the budget.
    static constexpr int Window = 30;
    /// After each change: at least this many frames at the new scale, and this much time, before the next.
    static constexpr int SettleFrames = 15;
    static constexpr double SettleSeconds = 1.0;
    /// Above this share of the budget the scale goes down a step; below the lower one it may go up a step.
    static constexpr double SlowShare = 1.1;
    static constexpr double QuickShare = 0.8;

    /// From the command line's "auto", "100", "75" or "50": true when `word` is one of them, which it then sets.
    bool choose(const char* word);
    /// Fixes the scale (no choice of its own from then on), or with 0 goes back to choosing it.
    void fix(float fixedScale);

    /// Marks the start of a frame's work.
    void frameBegins();
    /// The frame's work is over (its drawing done, the swap not begun): weighs the last frames and may change
    /// `scale`, which the next frame draws at. Without a frameBegins since the last call it does nothing.
    void frameEnds();

    bool automatic = true;
    float scale = 1.0f;
    /// One refresh of the display; 1/60 s where the display's rate is not known.
    double budgetSeconds = 1.0 / 60.0;
    /// Scale changes so far (what a test or the benchmark may watch).
    int changes = 0;

private:
    void changeTo(int step, double now);
    double median() const;

    int step = 0;  ///< index of `scale` in Steps while automatic
    double begun = -1.0;
    double changedAt = -1.0;  ///< when the scale last changed (or the first frame was weighed)
    int framesSinceChange = 0;
    double costs[Window] = {};
    int costCount = 0;  ///< frames in `costs`, at most Window, all at the current scale
    int nextCost = 0;
};
