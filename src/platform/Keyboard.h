#pragma once
// What the keyboard holds, as the window's key events leave it. A key pressed and released between two polls
// still counts as held until the next poll, so a tap shorter than a frame is never lost.
class Keyboard {
public:
    /// Held now, or pressed since the last poll began. Codes are those of platform/Keys.h.
    static bool down(int key);
    static void press(int key);
    static void release(int key);
    /// Forgets the taps the last frame saw: called just before new events are taken in.
    static void beginPoll();
    /// Every key up, no taps (a new window, or a test's clean start).
    static void forget();
};
