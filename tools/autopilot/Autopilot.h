#pragma once
// Plays the real game through its own frame function and key seam, at a fixed 1/60 s frame time, along a
// hand-written route of waypoints per room. Points at the game; owns nothing of it.
#include <functional>
#include <set>
#include <string>
#include <vector>

class Game;

struct Waypoint {
    float x, z;
    float radius = 0.35f;   ///< reached when the vehicle's centre is this close
    bool jump = false;      ///< jump once when reached
    float speed = 2.5f;     ///< cruising speed towards it, units per second
};

class Autopilot {
public:
    static constexpr double FrameTime = 1.0 / 60.0;

    Autopilot(Game& game, std::vector<Waypoint> rockRoute, std::vector<Waypoint> classicRoute);

    /// Plays until the game is won or `frameLimit` frames have passed. True when the game was won.
    bool play(bool startAsDroid, int frameLimit);

    /// Takes over the keys; switches to the droid first when asked (R, then released).
    void begin(bool startAsDroid);
    /// Steers and runs one frame, reporting what happened in it. False once the game is won or has ended.
    bool step();
    /// Gives the keys back to the window.
    void end();

    /// Called after every frame of play with the frame number (screenshots, measurements).
    std::function<void(int frame)> afterFrame;

    int frameNumber = 0;
    int roomSwitchFrame = -1;
    int gameWonFrame = -1;
    int badNotesHit = 0;
    int respawns = 0;

private:
    void steer();
    void frame();
    void report(const std::string& event);

    Game& game;
    std::vector<Waypoint> routes[2];
    size_t next = 0;  ///< index of the waypoint being driven to
    bool jumpArmed = false;
};

/// The keys the autopilot holds; installed as the game's key reader while it plays.
std::set<int>& autopilotKeys();
