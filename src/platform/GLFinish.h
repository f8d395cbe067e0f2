#pragma once
// Waits until the GL has carried out every command given so far, so that a measurement can charge a stretch of
// the frame with its drawing and not leave it to whatever waits next (the swap, the next frame). Only for
// measurements: a game that waits for its GL gives up the overlap of drawing and the next frame's work.
class GLFinish {
public:
    /// Returns once the drawing asked for so far is done.
    static void wait();
};
