#pragma once
// The time trial: the run being played (one Run), the player's records and the best run's ghost, and the writing
// of both files away from the frame. The game tells it what happened (play began, a world step was taken, a room
// was finished, a new run began) and asks it for the lines to show and the ghost to draw. Owns the records, both
// ghost paths and the writer; points at nothing.
#include <string>
#include <vector>

#include "platform/FileWriter.h"
#include "trial/Ghost.h"
#include "trial/GhostPath.h"
#include "trial/Records.h"
#include "trial/Run.h"

class Player;

class TimeTrial {
public:
    /// One line of the trial's text, where the overlay's text places it (normalised device coordinates).
    struct Line {
        std::string text;
        float x = 0.0f, baseline = 0.0f;
        bool rightAligned = false;  ///< ends at x; otherwise centred on it
    };

    TimeTrial() = default;
    /// Waits for the writes still running, then lets the records go.
    ~TimeTrial();
    TimeTrial(const TimeTrial&) = delete;
    TimeTrial& operator=(const TimeTrial&) = delete;

    /// Start-up: reads the records from `dataFolder` (a damaged file is set aside now, with its one line).
    void readRecords();
    /// Play begins: the best run's ghost is read, kept only when the records' best whole-game time is its run's
    /// time, so that a ghost never races a record it did not set.
    void playBegins();
    /// After each world step: `playerActed` when the player's drive or jump keys took effect in it; `where` the
    /// driven vehicle's placement after it, recorded while the clock runs.
    void stepTaken(bool playerActed, const GhostPath::Sample& where);
    /// The bad-note pause: a second of world time that the world does not step.
    void badNotePause();
    /// The room `room` (0 the rock room, 1 the classical room) was finished driving `vehicle` ("character" or
    /// "droid"): the split at the switch, the win in the classical room. This run's times are offered to the
    /// records and written away from the frame, a best run's ghost first. Once per room.
    void roomFinished(int room, const char* vehicle);
    /// A new run: a fresh Run; the records, the ghost and the writes under way stay.
    void newRun();
    /// The lines to show now: the clock, the split for a while after the switch, and on the won screen the time
    /// against the best and the way to play again (`touch`: by a tap).
    void lines(bool touch, std::vector<Line>& out) const;
    /// The ghost placed where the best run stood at this moment of the run, wearing `character` or `droid` (the
    /// room's vehicles); null when it has nothing to show in `room`.
    const Ghost* ghostIn(int room, const Player* character, const Player* droid);

    /// After the frame's swap: the browser's writes run, and what finished writes learnt comes back.
    void afterSwap() { writer.afterSwap(); }
    /// Waits for every write posted (shutdown; a test reading the disk).
    void finishWrites() { writer.finish(); }

    /// Where the records and the ghost are kept (the player's folder or a --data-dir); "" keeps nothing.
    std::string dataFolder;
    /// The run being played.
    Run run;
    /// Owned: the player's best times, read at start-up; they live as long as the game, across runs.
    Records* records = nullptr;
    /// The best whole run on file, which the ghost replays; empty when there is none or it is not the run the
    /// records name as the best.
    GhostPath bestRun;
    /// The best whole-game time known, in clock steps (the records' at start, then this process's wins); -1
    /// for none. A run ending faster keeps its ghost.
    long long bestRunSteps = -1;
    Ghost ghost;
    FileWriter writer;

    /// At the win, when this run beat the best known: its path becomes the ghost, and ghost.bin is written.
    /// Runs before the records' write, so that records never name a ghost that is not on disk yet.
    void keepGhost();
    /// Offers nothing; writes the records as they stand now, on a copy away from the frame.
    void keepRecords();
};
