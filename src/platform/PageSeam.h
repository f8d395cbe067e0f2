#pragma once
// What the game tells the page it runs in, and what a test's page asks of it. A desktop window has no page: it
// hears nothing and asks nothing.
#include <vector>

/// What a test reads of the game each frame.
struct PageReport {
    float x = 0.0f, y = 0.0f, z = 0.0f;  ///< the active vehicle's position
    int notes = 0;                       ///< good notes collected in this room
    long long worldSteps = 0;            ///< fixed world steps since start
    int stage = 0;                       ///< 0 the rock room, 1 the classical room
    bool won = false;
    float lineLayoutPixels = 0.0f;       ///< the smallest text line's height in the page's layout pixels
    float forwardX = 1.0f, forwardZ = 0.0f;  ///< where the active vehicle faces, over the floor
    bool goodNoteLeft = false;           ///< a good note still lies in the room
    float goodNoteX = 0.0f, goodNoteZ = 0.0f;  ///< the nearest one's place over the floor
};

class PageSeam {
public:
    /// The keys the game reads now (the window library's codes, the bindings' keys): the page keeps them, and
    /// only them, from the browser's own uses (reload, find, scrolling), so that a rebound key reaches the game
    /// and a key let go of is the browser's again. Told again whenever the bindings change.
    static void keepKeys(const std::vector<int>& keys);
    /// The screen the player sees ("loading", "menu", "play", "help", "paused", "won", "options"), told when it
    /// changes:
    /// the page shows the controls that screen needs.
    static void showScreen(const char* screen);
    /// True when the page was opened for a test (its address asks for it); never for a player's page.
    static bool testing();
    /// Hands a test's page this frame's report.
    static void report(const PageReport& report);
    /// A test's page asked to go straight to the game-won screen; true once per request.
    static bool takeWinRequest();
    /// While a test's page holds the world: how many of the fixed world steps it asked for may be taken now (at
    /// most `most`; they are taken off its request). -1 while the world keeps real time, as on a player's page.
    /// A held world steps only when asked, so a test can set the controls between two steps whatever the page's
    /// pace.
    static int takeHeldSteps(int most);
};
