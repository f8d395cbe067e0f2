#pragma once
// The 4096 x 4096 depth-comparison render target of the shadow pass. Owns its framebuffer and texture.
// Clearing and redrawing all of it is the largest single cost of a frame on a software renderer, yet from one
// frame to the next most casters (the stage, the resting notes) project exactly as before. The target keeps
// last frame's list of casters and clears and redraws only the rectangle where the lists differ: every
// other texel already holds what drawing every caster would give.
#include "platform/GL.h"

#include <glm/glm.hpp>
#include <vector>

class Mesh;

class ShadowMap {
public:
    static constexpr int Size = 4096;

    ShadowMap() = default;
    ~ShadowMap();
    ShadowMap(const ShadowMap&) = delete;
    ShadowMap& operator=(const ShadowMap&) = delete;

    /// Deletes the framebuffer and the texture (the context current); harmless when there are none.
    void release();
    /// True when the framebuffer is complete; otherwise prints "FB error, status: 0x..." on stdout. Once it has
    /// been made complete, later calls keep it and return true at once.
    bool create();
    /// create() made it complete, and it has not been released since.
    bool ready() const { return complete; }
    /// Binds the target for drawing, with a viewport of all of it.
    void bind() const;

    /// Adds `mesh`, drawn with `lightMVP`, to this frame's casters, in drawing order.
    void addCaster(const Mesh& mesh, const glm::mat4& lightMVP);
    /// With the target bound and every caster added: clears the rectangle where this frame's casters differ
    /// from the last frame's and keeps drawing inside it (a scissor) until finishCasters(). `filled` is the
    /// drawing mode the casters are drawn in (wireframe draws only their edges).
    void clearForCasters(bool filled);
    void finishCasters();
    /// The target was written outside the shadow pass: the next pass clears and redraws all of it.
    void forgetContent();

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

    struct Caster {
        /// The mesh's serial, not its address: the target outlives the rooms' meshes, and a mesh made after
        /// the room switch may take the memory of one drawn before it.
        unsigned long long mesh;
        glm::mat4 lightMVP;
        Region covered;
    };
    std::vector<Caster> coming;    ///< this frame's
    std::vector<Caster> previous;  ///< what the target holds
    bool complete = false;         ///< create() made a complete framebuffer, kept until release()
    bool contentKnown = false;     ///< false until the first whole clear, and after forgetContent()
    bool drawnFilled = true;       ///< the mode `previous` was drawn in (wireframe draws only edges)
};
