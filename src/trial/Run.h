#pragma once
// What one run of the time trial is: its clock, its path for a ghost, its rock-room split and what the won screen
// compares it with. A new run is a new Run, put in place whole: nothing of the last one is carried over or reset
// piece by piece.
#include "trial/GhostPath.h"
#include "trial/Records.h"
#include "trial/RunClock.h"

struct Run {
    /// The path's room for a long run is reserved here, before the run's first step records into it.
    Run() { path.reserve(); }

    /// The run's world time, from the player's first drive or jump to the win.
    RunClock clock;
    /// Where the driven vehicle stood after each step of the clock.
    GhostPath path;
    /// The time in the rock room, from the room switch on (0 before it).
    double rockSplitSeconds = 0.0;
    /// The clock's steps at the room switch, -1 before it: the split shows for a while from there.
    long long switchStep = -1;
    /// The game is won: the clock has stopped and the won screen's times show.
    bool won = false;
    /// The whole time beat the best known before it.
    bool newRecord = false;
    /// The bests as they stood before this run's last write: the won screen and the split compare with them.
    Records::Entry bestBefore[Records::KindCount];
};
