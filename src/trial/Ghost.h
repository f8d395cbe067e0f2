#pragma once
// The best run's ghost: a translucent copy of the vehicle that run drove, at the place it stood at the same time
// of the run clock. It has no body (nothing collides with it) and is never a shadow caster; it owns nothing and
// wears the current room's own vehicle meshes.
#include "base/Transform.h"
#include "trial/GhostPath.h"

class Player;
class Camera;
class Shader;

class Ghost {
public:
    /// Faint enough that the vehicle driven stays the one the eye follows.
    static constexpr float Alpha = 0.35f;

    /// Puts the ghost where `path` was at clock reading `steps`, wearing `character` or `droid` (the room's
    /// vehicles, not owned) as the path drove then. False, and nothing to draw, when the path is empty or was
    /// in another room than `room` at that time.
    bool place(const GhostPath& path, long long steps, int room, const Player* character, const Player* droid);
    /// Draws the placed ghost's front faces into what is bound, at Alpha, with `unlit`: a program of texture
    /// times vertex colour without light or shadow, so that the ghost costs a fraction of a lit vehicle and
    /// looks like no solid one. The caller enables blending.
    void draw(const Camera& camera, Shader& unlit) const;

    Transform transform{glm::vec3(0.0f), glm::vec3(1.0f)};
    const Player* vehicle = nullptr;  ///< not owned: the room's vehicle the ghost wears, null while it hides
};
