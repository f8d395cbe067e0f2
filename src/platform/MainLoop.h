#pragma once
// Drives the game's loop: one call of the iteration per displayed frame until it returns a status. On the desktop
// a plain loop (the swap paces it); a platform whose event loop must not be blocked calls it from its own.
class MainLoop {
public:
    /// -1 while the loop is to go on, otherwise the status the program ends with.
    using Iteration = int (*)(void* context);
    /// Returns the status once `iteration` gave one. In a browser it never returns: the page is told the status
    /// instead, and the caller's frame stays as it is.
    static int run(Iteration iteration, void* context);
};
