#pragma once
// Drives the game's loop: one call of the iteration per displayed frame until it gives a status. On the desktop
// a plain loop (the swap paces it); a platform whose event loop must not be blocked calls it from its own.
class MainLoop {
public:
    /// -1 while the loop is to go on, otherwise the status the program ends with.
    using Iteration = int (*)(void* context);
    /// What paces the iterations: the display's refresh (play), or nothing but the platform's own event
    /// handling, for a loop that keeps its own clock (the autopilot sets 1/60 s a frame, however long drawing
    /// takes). The desktop loop runs as the swap lets it either way.
    enum class Pacing { Display, Unpaced };
    /// Returns the status once `iteration` gave one. In a browser it never returns: the page is told the status
    /// instead, and the caller's frame stays as it is.
    static int run(Iteration iteration, void* context, Pacing pacing = Pacing::Display);
};
