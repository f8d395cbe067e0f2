#pragma once
// The captured cursor and the wheel of the one window, and the free pointer the screens that are clicked show.

/// The pointer at one moment, while it is free to point: where it is over the picture, 0..1 across and down from
/// its top left corner, and whether its (left) button is held.
struct PointerState {
    float x = 0.0f;
    float y = 0.0f;
    bool down = false;
};

class Mouse {
public:
    /// Where the captured cursor is: its distance travelled since the last recentre. 0, 0 without a window.
    static void cursor(double* x, double* y);
    /// Puts the captured cursor back at 0, 0.
    static void recentre();
    /// Whether the game reads the captured cursor now (the free camera looks with it). A desktop window keeps
    /// its cursor captured throughout and ignores this; a page captures the pointer only while it is wanted, at
    /// a click on the picture, and lets it go once it is not, so the page's own buttons stay within reach.
    static void wantCapture(bool wanted);
    /// Frees the pointer (`freed`), so that it shows and points at what it clicks, or captures it again. Play
    /// keeps it captured; the options screen frees it while it is open.
    static void freePointer(bool freed);
    /// Fills `pointer` and returns true while the pointer is free and over the window; false otherwise.
    static bool pointer(PointerState* pointer);
    /// A wheel turn of `yOffset` notches arrived: handed to `onWheel`.
    static void wheel(double yOffset);
    /// Called with each wheel turn's notches when set; not owned.
    static void (*onWheel)(double yOffset);
};
