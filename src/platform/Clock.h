#pragma once
// The game's clock: real seconds since the process started, or a time that the autopilot, the benchmark and
// tests set frame by frame so that a run repeats itself exactly.
class Clock {
public:
    static double now();
    /// From now on `now` answers `seconds`, until set again or back on real time.
    static void set(double seconds);
    static void useRealTime();
};
