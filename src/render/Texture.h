#pragma once
// A 2D texture from one image, or a numbered image sequence "<path> (1).JPG" ... "<path> (N).JPG".
// Owns its GL textures, the frames included. A failed load prints to stderr and still yields a texture:
// a one-pixel magenta stand-in.
#include "platform/GL.h"
#include <string>

class Texture {
public:
    /// `framesLater` leaves a sequence's frames to loadFrames (0 until then), so that a long one can come in
    /// shares, one per loop iteration, instead of all at once here.
    Texture(const std::string& path, bool sequence, int frameCount, bool framesLater = false);
    virtual ~Texture();

    /// Unit 2, bind id, apply the game-wide filters.
    void bindNormalMap() const;
    std::string getPath() const { return path; }
    /// The next `count` frames of a sequence, in order; true once every frame is in.
    bool loadFrames(int count);
    /// Builds the mipmap chain of a tiny texture whose sides are powers of two, and deletes it. A software
    /// renderer compiles its mipmap code for such sides at the first chain it builds, which takes a frame's time
    /// or more: start-up does it here, in a step of its own, and not inside the first such texture's load.
    static void prepareMipmaps();

    GLuint id = 0;             ///< single image; 0 for a sequence
    GLuint* frames = nullptr;  ///< owned, and so are the textures named in it; one per frame of a sequence
    int frameCount = 0;        ///< frames allocated (0 for a single image)
    int framesLoaded = 0;      ///< frames of a sequence loaded so far, from the first
    bool sequence = false;
    /// Every texel of every image has full alpha: drawn at full opacity it hides what lies behind it, so it
    /// needs no blending.
    bool opaque = true;
    std::string path;

private:
    GLuint loadImage(const std::string& file);
};

/// Sets GL_TEXTURE_MAG_FILTER / MIN_FILTER of the texture bound to GL_TEXTURE_2D from the game-wide pair.
void applySampling();
/// Bilinear <-> nearest, recomputing both filters from the table.
void toggleSampling();
/// Mipmap mode off -> nearest -> linear -> off, recomputing both filters from the table.
void cycleMipmapMode();
