#pragma once
// Where the player's files last: on the desktop the files are on the disk the moment they are written; the
// browser keeps its files in memory and copies the player's folder to the page's lasting storage (IndexedDB)
// after each change, and back before the game starts.
class PlayerStorage {
public:
    /// After a player's file was written, renamed or set aside: makes the change last.
    static void changed();
};
