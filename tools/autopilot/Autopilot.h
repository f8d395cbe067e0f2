#pragma once
// Plays the real game through its own frame function and key seam, at a fixed 1/60 s frame time, along a
// hand-written route of waypoints per room. Points at the game; owns nothing of it.
#include <btBulletDynamicsCommon.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

class Game;

struct Waypoint {
    /// `landing` of a waypoint that is driven to, not jumped to.
    static constexpr float OnTheGround = -1000.0f;

    float x, z;
    float radius = 0.35f;   ///< reached when the vehicle's centre is this close
    float speed = 2.5f;     ///< cruising speed towards it, units per second
    float arrival = 0.6f;   ///< speed wanted on arrival: low before a sharp turn, the cruising speed for a bend
    bool jump = false;      ///< jump towards the next waypoint once reached
    /// Top of the surface it lies on when the previous waypoint jumps to it: then it is reached only once the
    /// vehicle stands on that surface, and the flight is steered to come down on it.
    float landing = OnTheGround;
    bool note = false;      ///< a good note: reached as soon as a note is collected on the way to it
    bool fall = false;      ///< beyond an edge on purpose: the respawn after the fall goes on with the next one
    bool resume = false;    ///< a respawn after this one was reached goes on from here, not from the start
};

class Autopilot {
public:
    static constexpr double FrameTime = 1.0 / 60.0;

    Autopilot(Game& game, std::vector<Waypoint> rockRoute, std::vector<Waypoint> classicRoute);

    // A play is begin, then one step per iteration of the platform's main loop (a browser must get control back
    // between frames), then end.
    /// Takes over the keys; switches to the droid first when asked (R, then released).
    void begin(bool startAsDroid);
    /// Steers and runs one frame, reporting what happened in it. False once the game is won or has ended;
    /// after the win it goes on driving the classical route round and round when called again.
    bool step();
    /// Gives the keys back to the window.
    void end();
    /// On the game-won screen: Enter for one frame starts a new run, and the route starts over with it. Frame
    /// numbers count on across runs, so the game's clock never runs backwards.
    void playAgain();

    /// Called after every frame of play with the frame number (screenshots, measurements).
    std::function<void(int frame)> afterFrame;
    /// When not negative, the room switch is forced after this frame (short runs that must see both rooms).
    int switchAt = -1;
    /// Prints the vehicle's position, velocity, heading and waypoint every this many frames (0: never).
    int traceEvery = 0;
    /// Leaves the game on the real clock instead of exactly 1/60 s a frame (the benchmark's world speed).
    bool realTime = false;

    int frameNumber = 0;
    int runStartFrame = 0;  ///< the frame the current run began after (0 for the first)
    int roomSwitchFrame = -1;
    int gameWonFrame = -1;
    int badNotesHit = 0;
    int falls = 0;
    int respawns = 0;

private:
    double pausedSeconds = 0.0;  ///< game time spent in bad-note pauses, on the clock besides the frames
    void steer();
    /// The jump's landing when `target` is a take-off, else null.
    const Waypoint* landingAfter(const Waypoint& target) const;
    btVector3 wantedVelocity(const Waypoint& target, bool airborne) const;
    /// Presses the keys that bring the velocity closer to `wantedVelocity`.
    /// Around a jump `line` is the flight's direction, else zero.
    void push(const btVector3& wantedVelocity, bool airborne, const btVector3& line);
    static btVector3 flightLine(const Waypoint& takeOff, const Waypoint& landing);
    void advanceRoute();
    void restartRoute(bool afterFall);
    /// Sets up a short drive away from the other vehicle when it stands next to the start.
    void escapeOther();
    void frame();
    void report(const std::string& event);
    void trace();
    void traceLayout();
    const std::vector<Waypoint>& route() const;

    Game& game;
    std::vector<Waypoint> routes[2];
    size_t next = 0;          ///< index of the waypoint being driven to
    size_t resumeFrom = 0;    ///< where the route goes on after a respawn
    int notesAtTarget = 0;    ///< collected notes when the current waypoint became the target
    bool jumpArmed = false;
    bool escaping = false;    ///< driving to `escape` before the route goes on
    Waypoint escape{0.0f, 0.0f};
};

/// The keys the autopilot holds; installed as the game's key reader while it plays.
std::set<int>& autopilotKeys();
