#pragma once
// Drives the game's loop: one call of the iteration per displayed frame until it returns false. On the desktop
// a plain loop (the swap paces it); a platform whose event loop must not be blocked calls it from its own.
class MainLoop {
public:
    using Iteration = bool (*)(void* context);
    /// Returns once `iteration` returned false.
    static void run(Iteration iteration, void* context);
};
