#pragma once
// The player's best times: the whole game and each room, with the vehicle and the day, kept in records.json in
// the player's folder. Owns its copy of the records; the file is read at construction and written only by
// keep(), which the time trial runs on a copy away from the frame (FileWriter) after the room switch and the win.
#include <string>

class Records {
public:
    enum Kind { WholeGame, RockRoom, ClassicalRoom, KindCount };

    /// One best time: world seconds (the run clock's fixed steps), "character" or "droid", and the day it was
    /// set ("2026-12-14").
    struct Entry {
        bool held = false;  ///< false: no time of this kind yet
        double seconds = 0.0;
        std::string vehicle;
        std::string date;
    };

    /// The records kept in `folder` (PlayerFolder's, or a --data-dir); "" when no folder could be named. Reads
    /// the file at once: a missing one gives empty records; a damaged or foreign one is set aside as
    /// records.json.bad with one line on the error stream and the records start empty; a damaged entry among
    /// good ones is dropped the same way and the good ones are kept.
    explicit Records(const std::string& folder);

    /// Takes a finished time as the best of its kind when it beats the one known (a tie goes to the earlier
    /// day); the file is written by keep(). A time that no run takes (not above 0, not finite, over a day), a
    /// vehicle other than "character" or "droid" or a date that is no day is not taken.
    void offer(Kind kind, double seconds, const std::string& vehicle, const std::string& date = today());
    /// Writes the records: under the folder's lock, merged with what the file holds now (another game may have
    /// finished since), the best of both per entry, written whole. The first failure (a folder that cannot be
    /// created or written) writes one line, and the records are no longer kept for the rest of the run.
    void keep();

    /// Takes what a copy of these records learnt in its keep(): the best of both per entry, and whether the
    /// records are still kept.
    void absorb(const Records& kept);

    /// The records as a player reads them, one line each, after a line naming the file.
    std::string describe() const;

    /// The local day as "YYYY-MM-DD".
    static std::string today();
    /// A time that finishes a room or the game: above 0, finite, at most a day.
    static bool isTime(double seconds);

    std::string folder;
    std::string path;  ///< folder + "/records.json", or "" without a folder
    Entry best[KindCount];
    bool keeping = true;  ///< false once the folder proved unwritable: offer() and keep() then do nothing
};
