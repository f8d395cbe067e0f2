#pragma once
// The game record every rigid body carries as its user pointer.

enum ObjectKind {
    Surface = 0,
    Character = 1,
    BadNote = 2,
    GoodNote = 3,
    SpecialItem = 4,
    Instrument = 5,
    Screen = 20,
};

struct ObjectInfo {
    explicit ObjectInfo(int kind) : kind(kind) {}

    int kind;
    bool alive = true;        ///< cleared when a note or the special item is collected
    bool touched = false;     ///< set on any contact of the player; a respawn makes a new record
    bool canJump = false;     ///< set on any contact, cleared by a jump
    bool persistent = false;  ///< not alive but kept (hidden) in the world instead of removed
};
