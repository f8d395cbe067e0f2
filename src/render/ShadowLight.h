#pragma once
// The one shadow-casting directional light and its orthographic box.
#include <glm/glm.hpp>

class ShadowLight {
public:
    explicit ShadowLight(const glm::vec3& direction);

    glm::mat4 getProjection() const { return projectionMatrix; }
    /// Light view: from -direction towards the fixed centre (0, 0, -5), y up.
    glm::mat4 view() const;
    /// projection * view, computed once per frame by the shadow pass.
    glm::mat4 viewProjection() const;

    glm::vec3 direction;

private:
    glm::mat4 projectionMatrix;
};
