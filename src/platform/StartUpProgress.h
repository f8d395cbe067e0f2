#pragma once
// Tells whoever shows the game's start-up how far it has come. The start-up runs as steps of the main loop, so a
// browser's page, which gets control back between them, shows the steps up to the menu as a bar (the menu's own
// line shows the rest) and keeps each step's time; a desktop window has nothing to show them with (the
// benchmark times the steps itself).
class StartUpProgress {
public:
    /// `done` of `total` steps are over; `next` says in a player's words what the step that runs now does, null
    /// once all are done and the start menu comes next. Not kept.
    static void report(int done, int total, const char* next);
    /// A step (or one file of a room's loading step) behind the menu took `seconds`; `what` names it. Not kept.
    static void took(const char* what, double seconds);
    /// Every step has run, the last file loaded (a browser's console says so, for the page's benchmark).
    static void loaded();
};
