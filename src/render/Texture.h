#pragma once
// A 2D texture from one image, or a numbered image sequence "<path> (1).JPG" ... "<path> (N).JPG".
// Owns its GL textures, the frames included. A failed load prints to stderr and still yields a texture:
// a one-pixel magenta stand-in.
#include "platform/GL.h"
#include <string>

class Texture {
public:
    Texture(const std::string& path, bool sequence, int frameCount);
    virtual ~Texture();

    /// Unit 2, bind id, apply the game-wide filters.
    void bindNormalMap() const;
    std::string getPath() const { return path; }

    GLuint id = 0;             ///< single image; 0 for a sequence
    GLuint* frames = nullptr;  ///< owned, and so are the textures named in it; one per frame of a sequence
    int frameCount = 0;        ///< frames allocated (0 for a single image)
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
