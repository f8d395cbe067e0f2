#pragma once
// Where the 3D picture is drawn when it is drawn smaller than the window: a framebuffer with a colour and a
// depth-and-stencil buffer at a share of the window's size, scaled up into the window with linear filtering, so
// that what is drawn after it (the overlay, the text) stays at the window's full size. At the full size the
// picture goes straight to the window and the target holds nothing. Owns its framebuffer and renderbuffers.
#include "platform/GL.h"

class SceneTarget {
public:
    SceneTarget() = default;
    ~SceneTarget();
    SceneTarget(const SceneTarget&) = delete;
    SceneTarget& operator=(const SceneTarget&) = delete;

    /// Binds what the 3D picture of a `windowWidth` x `windowHeight` window is drawn into at `scale` (0.5 to 1),
    /// with the viewport over all of it: the window itself at 1, the target otherwise, made or resized to
    /// follow the window. Falls back to the window, after one line on the error stream, when the target cannot
    /// be had.
    void bind(int windowWidth, int windowHeight, float scale);
    /// After the 3D passes: scales the picture up into the window, then leaves the window bound with its
    /// viewport and a cleared depth and stencil for what is drawn over the picture. Nothing at the full size.
    void resolve();
    /// Deletes the buffers (the context current); harmless when there are none.
    void release();

    /// The size the picture was last drawn at, in pixels.
    int width = 0;
    int height = 0;
    /// The last bind drew into the target, not the window.
    bool inUse = false;

private:
    bool ensureSize(int targetWidth, int targetHeight);

    GLuint framebuffer = 0;
    GLuint colour = 0;
    GLuint depthStencil = 0;
    int bufferWidth = 0;
    int bufferHeight = 0;
    int windowWidth = 0;
    int windowHeight = 0;
    bool failed = false;  ///< the target could not be made: the window takes the picture from then on
};
