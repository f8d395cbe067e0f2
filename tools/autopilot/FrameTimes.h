#pragma once
// The autopilot's frame times, the same on the desktop and in the browser: every frame of play is timed around
// the autopilot's step and charged with its own GL work (the GL is waited for at its end), sorted by room; every
// ProfileEvery-th frame is profiled instead, the GL waited for before the frame and after each of its phases,
// and kept out of the frame times. Points at the game; owns nothing of it.
#include <string>
#include <vector>

class Autopilot;
class Game;

class FrameTimes {
public:
    static constexpr int ProfileEvery = 15;

    explicit FrameTimes(Game& game);

    /// Takes the game's phase hook, which must be free, and measures what a wait for an idle GL costs.
    void begin();
    /// One frame of play, timed; returns what the autopilot's step returned.
    bool step(Autopilot& autopilot);
    /// Gives the phase hook back.
    void end();

    /// One line of JSON: per room the frames' median and 95th percentile, the median time up to the wait at the
    /// frame's end (the code and its GL calls) and of the wait itself (the GL work still outstanding then), from
    /// one frame's start to the next one's, and of the profiled frames the wait before them and each phase,
    /// whole and split into its code and its wait; the window's size, what a wait costs when the GL is idle and
    /// the memory peak.
    std::string json() const;

private:
    struct Phase {
        std::string name;
        std::vector<double> codeMs;  ///< up to the wait after it
        std::vector<double> glMs;    ///< the wait: the GL work the phase left
        std::vector<double> ms;      ///< both
    };
    struct PhaseTime {
        const char* name;  ///< not owned: the frame's own name of the phase
        double codeMs, glMs;
    };
    struct Room {
        std::vector<double> frameMs;        ///< whole frames: the step and the wait after it
        std::vector<double> codeMs;         ///< the same frames up to the wait
        std::vector<double> outstandingMs;  ///< the same frames' wait
        /// From the start of one of these frames to the next frame's: what the loop adds to a frame (in the
        /// browser the page's own work between two iterations).
        std::vector<double> periodMs;
        /// Profiled frames: the GL work still going on when they begin, which the previous frame's wait did
        /// not cover (in the browser the page's compositing of the picture).
        std::vector<double> beforeFrameMs;
        std::vector<Phase> phases;          ///< profiled frames, in the order the frame reports its phases
        int profiledFrames = 0;
    };

    /// The game's phase hook while a profiled frame runs.
    static void phaseDone(const char* phase);

    Game& game;
    Room rooms[2];
    /// The phases of the profiled frame now running, kept aside until it is known to have stayed in its room.
    std::vector<PhaseTime> profiledPhases;
    int frames = 0;
    double idleWaitMs = 0.0;
    /// The start of the last frame timed whole, in milliseconds of the steady clock; negative when the last
    /// frame was not one.
    double lastFrameStartMs = -1.0;
};
