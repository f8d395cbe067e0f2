#include "view/Camera.h"

#include "base/GameState.h"
#include "base/Transform.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {
/// The overlay's units at the aspect it was laid out for (its models are made for this span).
constexpr float OverlayHalfWidth = 10.0f;
constexpr float OverlayHalfHeight = 7.0f;
/// How fast the camera that turns behind the vehicle closes its angle to the vehicle's facing: the share of the
/// gap left after t seconds is exp(-rate t), so about three quarters of a turn is made up in half a second, soft
/// enough that a quick swerve does not swing the picture.
constexpr float BehindTurnRate = 3.0f;
}  // namespace

Camera::Camera(const glm::vec3& eye, float fieldOfView, float aspectRatio, float zNear, float zFar, float yaw,
               float pitch)
    : eye(eye), fieldOfView(fieldOfView), aspectRatio(aspectRatio), overlayAspect(aspectRatio), zNear(zNear),
      zFar(zFar), yaw(yaw), pitch(pitch) {}

glm::vec3& Camera::position() { return followMode ? eye : freePosition; }

void Camera::move(const glm::vec3& offset) { position() += offset; }

glm::vec3 Camera::enterOverlay() {
    const glm::vec3 before = position();
    position() = glm::vec3(0.0f);
    return before;
}

void Camera::leaveOverlay(const glm::vec3& positionBefore) { position() = positionBefore; }

glm::mat4 Camera::freeRotation() const {
    glm::mat4 rotation = glm::rotate(glm::mat4(1.0f), pitch, glm::vec3(1.0f, 0.0f, 0.0f));
    return glm::rotate(rotation, yaw, glm::vec3(0.0f, 1.0f, 0.0f));
}

glm::vec3 Camera::forward() const {
    return glm::vec3(glm::inverse(freeRotation()) * glm::vec4(0.0f, 0.0f, -1.0f, 1.0f));
}

glm::vec3 Camera::right() const {
    return glm::vec3(glm::inverse(freeRotation()) * glm::vec4(1.0f, 0.0f, 0.0f, 1.0f));
}

glm::mat4 Camera::view() const {
    if (followMode) return followView;
    return freeRotation() * glm::translate(glm::mat4(1.0f), -freePosition);
}

glm::vec3 Camera::viewerPosition() const {
    // The view is rigid (a look-at, or a turn after a move): its inverse is its turn transposed.
    const glm::mat4 v = view();
    return -glm::transpose(glm::mat3(v)) * glm::vec3(v[3]);
}

glm::mat4 Camera::projection() const { return glm::perspective(fieldOfView, aspectRatio, zNear, zFar); }

glm::mat4 Camera::viewProjection() const { return projection() * view(); }

glm::vec2 Camera::overlayHalfExtents() const {
    glm::vec2 half(OverlayHalfWidth, OverlayHalfHeight);
    if (aspectRatio > overlayAspect)
        half.x *= aspectRatio / overlayAspect;
    else if (aspectRatio < overlayAspect)
        half.y *= overlayAspect / aspectRatio;
    return half;
}

glm::vec2 Camera::overlayGrowth() const { return overlayHalfExtents() - glm::vec2(OverlayHalfWidth, OverlayHalfHeight); }

glm::mat4 Camera::overlayProjection() const {
    const glm::vec2 half = overlayHalfExtents();
    return glm::ortho(-half.x, half.x, -half.y, half.y, zNear, zFar);
}

void Camera::placeBehind(const Transform& target) {
    glm::vec3 facing = glm::normalize(target.getForward());
    eye = target.position - followDistance * facing + glm::vec3(0.0f, followHeight, 0.0f);
    followView = glm::lookAt(eye, target.position, glm::vec3(0.0f, 1.0f, 0.0f));
}

void Camera::follow(const Transform& target) {
    const glm::vec3& p = target.position;
    glm::vec3 bearing(p.x - eye.x, 0.0f, p.z - eye.z);
    // Straight above or below the eye there is no bearing to keep (and lookAt with a vertical view
    // direction is singular), so this frame keeps the previous eye and view; the next move restores one.
    float lengthSquared = bearing.x * bearing.x + bearing.z * bearing.z;
    if (!(lengthSquared > 0.0f)) return;
    bearing = glm::normalize(bearing);
    eye = glm::vec3(p.x - followDistance * bearing.x, p.y + followHeight, p.z - followDistance * bearing.z);
    followView = glm::lookAt(eye, p, glm::vec3(0.0f, 1.0f, 0.0f));
}

void Camera::followBehind(const Transform& target, float seconds) {
    const glm::vec3& p = target.position;
    glm::vec2 bearing(p.x - eye.x, p.z - eye.z);
    // As in follow(): with no bearing there is no eye to place this frame.
    const float lengthSquared = glm::dot(bearing, bearing);
    if (!(lengthSquared > 0.0f)) return;
    bearing /= std::sqrt(lengthSquared);
    const glm::vec3 facing3 = target.getForward();
    glm::vec2 facing(facing3.x, facing3.z);
    const float facingSquared = glm::dot(facing, facing);
    if (facingSquared > 0.0f) {
        facing /= std::sqrt(facingSquared);
        // The angle from the bearing to the facing, signed, the short way round (atan2 of sine and cosine).
        const float gap = std::atan2(bearing.x * facing.y - bearing.y * facing.x, glm::dot(bearing, facing));
        const float turn = gap * (1.0f - std::exp(-BehindTurnRate * seconds));
        const float c = std::cos(turn), s = std::sin(turn);
        bearing = glm::vec2(c * bearing.x - s * bearing.y, s * bearing.x + c * bearing.y);
    }
    eye = glm::vec3(p.x - followDistance * bearing.x, p.y + followHeight, p.z - followDistance * bearing.y);
    followView = glm::lookAt(eye, p, glm::vec3(0.0f, 1.0f, 0.0f));
}

void Camera::updateFrustum() {
    glm::mat4 clip = projection() * view();
    auto row = [&clip](int r) { return glm::vec4(clip[0][r], clip[1][r], clip[2][r], clip[3][r]); };
    glm::vec4 planes[6] = {
        row(3) - row(0),  // right
        row(3) + row(0),  // left
        row(3) + row(1),  // bottom
        row(3) - row(1),  // top
        row(3) - row(2),  // far
        row(3) + row(2),  // near
    };
    for (int i = 0; i < 6; ++i) state.frustumPlanes[i] = planes[i] / glm::length(glm::vec3(planes[i]));
}

bool Camera::sphereInFrustum(const glm::vec3& centre, float radius) const {
    // The margin is twice the radius: positions are model origins, not box centres, so an object is kept
    // until its origin is a whole mesh extent beyond a plane rather than risk culling a visible part.
    for (const glm::vec4& plane : state.frustumPlanes) {
        float distance = plane.x * centre.x + plane.y * centre.y + plane.z * centre.z + plane.w;
        if (distance <= -2.0f * radius) return false;
    }
    return true;
}
