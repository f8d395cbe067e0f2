#pragma once
// Placement record of everything drawn: position, per-axis scale, heading and roll. Holds no physics.
#include <glm/glm.hpp>

class Transform {
public:
    Transform(const glm::vec3& position, const glm::vec3& scale);

    /// Facing direction: (1, 0, 0) turned by turnAngle about turnAxis; a unit vector.
    glm::vec3 getForward() const;
    /// translate(position) * rotate(rollAngle, side axis) * rotate(turnAngle, y) * scale(scale).
    glm::mat4 getModel() const;

    glm::vec3 position;
    glm::vec3 scale;
    glm::vec3 turnAxis{0.0f, 1.0f, 0.0f};
    float turnAngle = 0.0f;  ///< heading, radians
    float rollAngle = 0.0f;  ///< roll about the side axis, radians (the wheels)
};
