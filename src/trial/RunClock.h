#pragma once
// The run clock: world time of one run, counted in the physics world's fixed 1/60 s steps, so a run takes the
// same time on a slow machine and a fast one and a replayed run gives the same time. It starts with the first
// step in which the player's drive or jump keys take effect and stops at the win; the menu and a player's pause
// take no steps, and the one-second bad-note pause counts as the second it is.
#include <string>

class RunClock {
public:
    static constexpr int StepsPerSecond = 60;

    /// After each world step: `playerActed` when the player's drive or jump keys took effect in it. The step
    /// that starts the clock counts.
    void afterStep(bool playerActed) {
        if (!started && playerActed) started = true;
        if (running()) ++steps;
    }
    /// The bad-note pause: one second of world time the world does not step.
    void addBadNotePause() {
        if (running()) steps += StepsPerSecond;
    }
    /// The win: the clock keeps its time from here on.
    void stop() { stopped = true; }
    /// A new run: not started, at zero.
    void reset() { *this = RunClock(); }

    bool running() const { return started && !stopped; }
    double seconds() const { return static_cast<double>(steps) / StepsPerSecond; }

    /// "m:ss.hh", hundredths rounded down; minutes grow past 59 ("75:02.50").
    static std::string format(double seconds);

    bool started = false;
    bool stopped = false;
    long long steps = 0;  ///< world steps since the clock started, each bad-note pause as a second's worth
};
