#pragma once
// What the start-menu and overlay tests share: the game's own Display (one per process, its context current),
// an offscreen target the draws land in, and a scratch game folder with fixture models, textures and shaders
// under the paths the game reads.
#include "base/GameState.h"
#include "support/TestSupport.h"
#include "view/Display.h"

#include <GL/glew.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <filesystem>
#include <string>

namespace uitest {

// The overlay projection spans x -10..10 and y -7..7, so this target maps one world unit to 16 pixels.
constexpr int Width = 320;
constexpr int Height = 224;

inline Display& display() {
    static Display* created = [] {
        state.screenWidth = Width;
        state.screenHeight = Height;
        return new Display("Tonalwayfarer", false, 60);  // lives as long as the process
    }();
    return *created;
}

/// Pixel of the world point (x, y) on the overlay plane.
inline int pixelX(float x) { return static_cast<int>((x + 10.0f) * 16.0f); }
inline int pixelY(float y) { return static_cast<int>((y + 7.0f) * 16.0f); }

/// A colour target with depth, bound while the test draws.
class Target {
public:
    Target() {
        display();  // the context everything is made in
        glGenTextures(1, &colour);
        glBindTexture(GL_TEXTURE_2D, colour);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, Width, Height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, Width, Height);
        glGenFramebuffers(1, &framebuffer);
        bind();
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colour, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
    }
    ~Target() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glDeleteFramebuffers(1, &framebuffer);
        glDeleteRenderbuffers(1, &depth);
        glDeleteTextures(1, &colour);
    }
    void bind() const {
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
        glViewport(0, 0, Width, Height);
    }
    void clear() const {
        bind();
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    /// RGBA of the pixel at world point (x, y) of the overlay plane.
    std::array<int, 4> at(float x, float y) const {
        unsigned char p[4] = {0, 0, 0, 0};
        glReadPixels(pixelX(x), pixelY(y), 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2], p[3]};
    }

private:
    GLuint colour = 0, depth = 0, framebuffer = 0;
};

/// Runs the game from `dir` until it goes out of scope.
class WorkingDirectory {
public:
    explicit WorkingDirectory(const std::string& dir) {
        char buffer[PATH_MAX];
        previous = getcwd(buffer, sizeof buffer) ? buffer : ".";
        EXPECT_EQ(chdir(dir.c_str()), 0);
    }
    ~WorkingDirectory() { EXPECT_EQ(chdir(previous.c_str()), 0); }

private:
    std::string previous;
};

/// Overlay shaders that show the texture as it is and write "alpha" into the alpha channel, so that a
/// pixel read back tells which texture and which alpha a draw used.
inline void writeOverlayShader(const std::string& basePath) {
    testsupport::writeFile(basePath + ".vs",
                           "#version 330 core\n"
                           "in vec3 position;\n"
                           "in vec2 texCoord;\n"
                           "uniform mat4 MVP;\n"
                           "out vec2 uv;\n"
                           "void main() { gl_Position = MVP * vec4(position, 1.0); uv = texCoord; }\n");
    testsupport::writeFile(basePath + ".fs",
                           "#version 330 core\n"
                           "in vec2 uv;\n"
                           "uniform sampler2D diffuse_texture;\n"
                           "uniform float alpha;\n"
                           "out vec4 color;\n"
                           "void main() { color = vec4(texture(diffuse_texture, uv).rgb, alpha); }\n");
}

/// A grey image of one value; the game reads it by content, so a ".jpg" name may hold a PNG.
inline void writeGrey(const std::string& path, unsigned char value) { testsupport::writePng(path, 4, 4, 1, value); }

}  // namespace uitest
