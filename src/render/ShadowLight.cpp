#include "render/ShadowLight.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {
/// The light looks at a fixed point; its direction only places the eye.
const glm::vec3 lightCentre(0.0f, 0.0f, -5.0f);
}  // namespace

// The box covers the whole stage from one light: 90 units across, from 10 units behind the eye to 20 ahead.
ShadowLight::ShadowLight(const glm::vec3& direction)
    : direction(direction), projectionMatrix(glm::ortho(-45.0f, 45.0f, -45.0f, 45.0f, -10.0f, 20.0f)) {}

glm::mat4 ShadowLight::view() const { return glm::lookAt(-direction, lightCentre, glm::vec3(0.0f, 1.0f, 0.0f)); }

glm::mat4 ShadowLight::viewProjection() const { return projectionMatrix * view(); }
