#pragma once
// The page's on-screen controls, as the game reads them once a frame. A desktop has none.

/// What the fingers hold at one moment. A control touched and let go again between two reads still counts as
/// held in the next read, so a tap shorter than a frame is never lost.
struct TouchState {
    /// The device has a touch screen: the screens say "Tap" where they would say "Press Enter".
    bool present = false;
    /// The on-screen stick, each axis in -1..1, right and down positive (as a gamepad's left stick).
    float stickX = 0.0f;
    float stickY = 0.0f;
    bool jump = false;
    bool switchVehicle = false;
    bool pause = false;
    bool help = false;
    /// A tap on the picture itself, away from every control, since the last read.
    bool tapped = false;
    /// Where the last such tap landed, 0..1 across and down the picture from its top left corner; -1 when the
    /// page did not say.
    float tapX = -1.0f;
    float tapY = -1.0f;
    /// The screen stands upright: play waits until it is turned back.
    bool portrait = false;
};

class Touch {
public:
    /// Fills `touch` and returns true when the page has touch controls; false (and `touch` untouched) otherwise.
    static bool read(TouchState* touch);
};
