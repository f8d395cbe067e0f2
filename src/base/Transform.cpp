#include "base/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

Transform::Transform(const glm::vec3& position, const glm::vec3& scale) : position(position), scale(scale) {}

glm::vec3 Transform::getForward() const {
    // At turnAngle 0 everything faces +x; the heading turns that direction about turnAxis.
    glm::mat4 turn = glm::rotate(glm::mat4(1.0f), turnAngle, turnAxis);
    return glm::vec3(turn * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

glm::mat4 Transform::getModel() const {
    glm::vec3 forward = getForward();
    // The roll turns about the side axis of the current heading, so a wheel rolls the way it drives.
    glm::vec3 side(-forward.z, 0.0f, forward.x);
    glm::mat4 model = glm::translate(glm::mat4(1.0f), position);
    model = glm::rotate(model, rollAngle, side);
    model = glm::rotate(model, turnAngle, glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(model, scale);
}
