#pragma once
// The longest loop iterations of a run of their own, from the first iteration that shows the start menu: the
// loading still behind it with Enter held, then the autopilot's route with the room switch forced early, the win
// taken through the goal's seam, Enter on the game-won screen and a little of the new run. Each iteration's GL
// work is finished inside it, so a stall is charged to the iteration that caused it. Points at the game and the
// autopilot; owns nothing of either.
#include <chrono>
#include <string>

class Autopilot;
class Game;

class IterationTimes {
public:
    IterationTimes(Game& game, Autopilot& autopilot);

    /// One iteration of the platform's loop once start-up has begun (Game::beginStartUp); false once the run
    /// is over: the new run's frames played, or the game ended.
    bool iterate();
    /// True once the whole run went through the menu, the switch, the win and play again.
    bool complete() const { return playedAgain && newRunFrames >= NewRunFrames; }
    /// One line of JSON: the longest iteration and what it did, the switch's, play again's and the longest
    /// frame of play's, and how many iterations were timed.
    std::string json() const;

private:
    using WallClock = std::chrono::steady_clock;
    static constexpr int SwitchAt = 240;       ///< frames of the rock room before the forced switch
    static constexpr int ClassicFrames = 240;  ///< frames of the classical room before the win
    static constexpr int NewRunFrames = 240;   ///< frames of the new run after play again

    void add(const std::string& what, double ms);

    Game& game;
    Autopilot& autopilot;
    bool playing = false;
    bool playedAgain = false;
    int classicFrames = 0;
    int newRunFrames = 0;
    int iterations = 0;
    double longestMs = 0.0;
    std::string longestWhat;
    double switchMs = 0.0, playAgainMs = 0.0, playMs = 0.0, menuMs = 0.0;
    int playFrame = 0;  ///< the autopilot's frame of the longest frame of play
    int menuPasses = 0;
    int longestMenuPass = 0;
};
