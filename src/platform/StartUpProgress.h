#pragma once
// Tells whoever shows the game's start-up how far it has come. The start-up runs as steps of the main loop, so a
// browser's page, which gets control back between them, shows them as a bar; a desktop window has nothing to
// show them with, and its start-up is over before the window is first drawn.
class StartUpProgress {
public:
    /// `done` of `total` steps are over; `next` says in a player's words what the step that runs now does, null
    /// once all are done and the start menu comes next. Not kept.
    static void report(int done, int total, const char* next);
};
