#pragma once
// The 4096 x 4096 depth-comparison render target of the shadow pass. Owns its framebuffer and texture.
// Clearing all of it is the largest single cost of a frame on a software renderer, and only texels that a
// caster drew on differ from the clear value, so the target remembers which rectangle its casters covered
// and clears only that one and the next frame's.
#include <GL/glew.h>

#include <glm/glm.hpp>

class Mesh;

class ShadowMap {
public:
    static constexpr int Size = 4096;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// True when the framebuffer is complete; otherwise prints "FB error, status: 0x..." on stdout.
    bool create();

    /// Widens this frame's caster rectangle by the model-space box of `mesh` as `lightMVP` projects it.
    void addCaster(const Mesh& mesh, const glm::mat4& lightMVP);
    /// With the target bound: clears the texels the previous frame's casters covered and those this frame's
    /// will cover (every texel outside both still holds the clear value), then starts the next frame's
    /// rectangle. Clears the whole target while `clearWhole` is set or nothing has been drawn yet.
    void clearForCasters();

    GLuint framebuffer = 0;
    GLuint depthTexture = 0;
    bool clearWhole = false;  ///< every texel every frame: the reference the partial clear is checked against

private:
    /// Texels [x0, x1) x [y0, y1); empty when x0 >= x1 or y0 >= y1.
    struct Region {
        int x0, y0, x1, y1;
        void add(const Region& other);
    };
    static constexpr Region Nothing{Size, Size, 0, 0};
    static constexpr Region Whole{0, 0, Size, Size};

    Region coming = Nothing;    ///< this frame's casters so far
    Region previous = Whole;    ///< the last frame's casters; the whole target before its first clear
};
