#pragma once
// The world's pace on the real clock, as a player's machine runs the game: the autopilot plays with the game's
// clock on real time for a given wall time, and the world time that passed (the fixed 1/60 s physics steps
// taken) is set against the wall time. The room switch is asked for halfway through, so that both rooms are
// played. Left out: the bad-note pauses, frozen on purpose, and the first frames on real time and in each room
// (the first frame catches up with the time before it, the switch loads the next room, and a browser prepares
// each program and texture at its first draw), which a player meets once in a whole game. Points at the game;
// owns nothing of it.
#include <chrono>
#include <string>
#include <vector>

class Autopilot;
class Game;

class WorldSpeed {
public:
    WorldSpeed(Game& game, double seconds);

    /// Puts the autopilot and the game's clock on real time.
    void begin(Autopilot& autopilot);
    /// One frame of play; false once the time is up (the step is then not taken) or when the step returned
    /// false.
    bool step(Autopilot& autopilot);

    /// One line of JSON: world seconds per wall second, frames a second and the median time between two
    /// frames' starts (per room too), the median time of a frame's own work, the window's size.
    std::string json() const;

private:
    using WallClock = std::chrono::steady_clock;

    /// Ends the stretch being counted at `end`, with the world's step count then.
    void closeStretch(WallClock::time_point end, long long steps);
    double countedSecondsAt(WallClock::time_point t) const;

    /// Frames left out at the start, and after the room switch besides the switch's own frame.
    static constexpr int WarmUpFrames = 10;

    Game& game;
    double seconds;  ///< wall time to count
    bool counting = false;
    int warmUpFramesLeft = WarmUpFrames;
    bool over = false;
    WallClock::time_point stretchStart, lastFrameStart;
    long long stretchSteps = 0;    ///< the world's step count at the stretch's start
    double countedSeconds = 0.0;   ///< of the stretches closed so far
    long long countedSteps = 0;
    bool lastFrameFrozen = false;  ///< the frame that started at lastFrameStart waited out a bad-note pause
    int lastFrameRoom = 0;
    double pausedSeconds = 0.0;
    std::vector<double> periodMs[2];  ///< from one counted frame's start to the next one's, per room
    std::vector<double> workMs;       ///< from a counted frame's start to its end
};
