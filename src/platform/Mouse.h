#pragma once
// The captured cursor and the wheel of the one window.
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
    /// A wheel turn of `yOffset` notches arrived: handed to `onWheel`.
    static void wheel(double yOffset);
    /// Called with each wheel turn's notches when set; not owned.
    static void (*onWheel)(double yOffset);
};
