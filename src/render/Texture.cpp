#include "render/Texture.h"

#include "base/GameState.h"

// The one copy of stb_image's implementation in the game.
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace {

/// Minification filter by [samplingMode][mipmapMode]; magnification follows samplingMode alone.
const GLenum minFilterTable[2][3] = {
    {GL_NEAREST, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST_MIPMAP_LINEAR},
    {GL_LINEAR, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR},
};
const GLenum magFilterTable[2] = {GL_NEAREST, GL_LINEAR};

/// Magenta, so that a missing image stands out on screen instead of drawing as an unnoticed black.
const unsigned char placeholderPixel[4] = {255, 0, 255, 255};

void filtersFromTable() {
    int sampling = state.samplingMode == 0 ? 0 : 1;
    int mipmap = (state.mipmapMode >= 0 && state.mipmapMode <= 2) ? state.mipmapMode : 0;
    state.minFilter = minFilterTable[sampling][mipmap];
    state.magFilter = magFilterTable[sampling];
}

}  // namespace

Texture::Texture(const std::string& path, bool sequence, int frameCount, bool framesLater)
    : sequence(sequence), path(path) {
    if (!sequence) {
        id = loadImage(path);
        return;
    }
    if (frameCount <= 0) return;
    this->frameCount = frameCount;
    frames = new GLuint[frameCount]();
    if (!framesLater) loadFrames(frameCount);
}

bool Texture::loadFrames(int count) {
    // Frames are numbered from 1 with an upper-case extension, as the image sequences are exported.
    for (; count > 0 && framesLoaded < frameCount; --count, ++framesLoaded)
        frames[framesLoaded] = loadImage(path + " (" + std::to_string(framesLoaded + 1) + ").JPG");
    return framesLoaded == frameCount;
}

Texture::~Texture() {
    glDeleteTextures(1, &id);
    if (frames) {
        // The frames are ours too: a long sequence would otherwise stay in video memory for the whole run.
        glDeleteTextures(frameCount, frames);
        delete[] frames;
    }
}

void Texture::bindNormalMap() const {
    glActiveTexture(GL_TEXTURE2);
    glBindTexture(GL_TEXTURE_2D, id);
    applySampling();
}

GLuint Texture::loadImage(const std::string& file) {
    int width = 0;
    int height = 0;
    int components = 0;
    unsigned char* pixels = nullptr;
    FILE* stream = std::fopen(file.c_str(), "rb");
    if (!stream) {
        std::fprintf(stderr, "Failed to open %s\nThe reason *may* have been %s\n", file.c_str(), std::strerror(errno));
    } else {
        // Four components whatever the file holds, so every texture is uploaded the same way.
        pixels = stbi_load_from_file(stream, &width, &height, &components, 4);
        std::fclose(stream);
    }
    if (!pixels) std::cerr << "Texture loading failed for texture: " << file << std::endl;

    // The texture bound before is bound again afterwards: a load between two frames of play leaves the frame's
    // bindings as they were.
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    // Rows go up top row first: texture coordinates are flipped at mesh import instead.
    if (pixels) {
        for (size_t i = 3; i < static_cast<size_t>(width) * height * 4 && opaque; i += 4) opaque = pixels[i] == 255;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    } else {
        // A one-pixel stand-in keeps the texture complete, so it samples as a colour instead of undefined.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, placeholderPixel);
    }
    // A full chain whatever the mipmap mode, so switching modes at run time needs no reload.
    glGenerateMipmap(GL_TEXTURE_2D);
    stbi_image_free(pixels);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    return name;
}

void Texture::prepareMipmaps() {
    GLint bound = 0;
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
    const unsigned char pixels[2 * 2 * 4] = {};
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glGenerateMipmap(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    glDeleteTextures(1, &name);
}

void applySampling() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, static_cast<GLint>(state.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, static_cast<GLint>(state.minFilter));
}

void toggleSampling() {
    state.samplingMode = state.samplingMode == 1 ? 0 : 1;
    filtersFromTable();
}

void cycleMipmapMode() {
    state.mipmapMode = (state.mipmapMode + 1) % 3;
    filtersFromTable();
}
