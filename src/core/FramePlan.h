#pragma once
// What one frame clears and in which order it draws the sky: the fastest way that gives the same picture, or
// the fixed way the game first drew, which the picture checks hold the fast one to.
struct FramePlan {
    /// Every texel of the shadow target cleared and redrawn, not only where the casters changed.
    bool wholeShadowClear = false;
    /// Triangles filled, not the edges that wireframe draws: the drawing mode once this frame's toggles apply.
    bool filled = true;
    /// The window's colour is cleared. Left out when the sky gives every pixel its colour anyway.
    bool colourCleared = false;
    /// The sky before the particles and the opaque objects, which the particles blend over; otherwise it comes
    /// after the opaque objects and the depth test lets it through only where nothing covers it.
    bool skyFirst = false;
    /// The late sky leaves out the triangles that the stage's flat top hides.
    bool skyCulled = false;
    /// Blending for every draw, even one that replaces what it covers.
    bool blendEverything = false;
    /// Nothing above depends on the frame: the rules do not settle it.
    bool fixed = false;

    /// The fast plan before this frame's rules have settled what the frame shows.
    static FramePlan fastest() { return FramePlan{}; }
    /// The way the game first drew; nothing in it depends on the frame.
    static FramePlan reference() { return FramePlan{true, true, true, true, false, true, true}; }
};
