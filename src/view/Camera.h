#pragma once
// The one camera: follow mode trails the active player (on a leash, or turning behind it), free mode flies. Also
// holds the overlay projection, the light-space matrix slot and the view-frustum test. Angles are radians, handed on as they are.
#include <glm/glm.hpp>

class Transform;

class Camera {
public:
    Camera(const glm::vec3& eye, float fieldOfView, float aspectRatio, float zNear, float zFar, float yaw,
           float pitch);

    /// The follow-mode eye in follow mode, the free-mode position in free mode.
    glm::vec3& position();
    void move(const glm::vec3& offset);
    /// Overlays hang in front of the eye, not in the world: they are drawn with position() at the origin.
    /// Returns the position it had, for leaveOverlay to put back once the overlay is drawn.
    glm::vec3 enterOverlay();
    void leaveOverlay(const glm::vec3& positionBefore);
    glm::vec3 forward() const;
    /// Where the eye of view() is, in either mode.
    glm::vec3 viewerPosition() const;
    glm::vec3 right() const;
    glm::mat4 view() const;
    glm::mat4 projection() const;
    glm::mat4 viewProjection() const;
    /// The overlay's view spans -10..10 by -7..7 at overlayAspect; at another aspect it is widened along the
    /// longer side instead of stretched, so that the overlay keeps its proportions and stays centred.
    glm::mat4 overlayProjection() const;
    /// Half the width and height that the overlay's view spans at the current aspect.
    glm::vec2 overlayHalfExtents() const;
    /// How far each half of the overlay's view has grown beyond the span it was laid out for (0, 0 at
    /// overlayAspect): what a corner-anchored element moves by to keep its corner.
    glm::vec2 overlayGrowth() const;

    void placeBehind(const Transform& target);
    /// Per-frame chase; a target straight above or below the eye keeps the previous eye for this frame.
    void follow(const Transform& target);
    /// The chase of the camera that turns behind the vehicle: as follow(), and the eye's bearing swings round
    /// towards the vehicle's facing over the floor, the short way, closing the same share of the gap in the same
    /// time at any frame rate (nothing in `seconds`, nothing turns). A vehicle facing straight up or down leaves
    /// the bearing as follow() would.
    void followBehind(const Transform& target, float seconds);
    /// Recomputes the game-wide frustumPlanes from projection() * view().
    void updateFrustum();
    /// False as soon as one plane has the centre at or beyond -2 * radius.
    bool sphereInFrustum(const glm::vec3& centre, float radius) const;

    const glm::mat4& depthMVP() const { return depthMVPSlot; }
    void setDepthMVP(const glm::mat4& m) { depthMVPSlot = m; }
    /// The light's view-projection of this frame, set by the shadow pass. With it, each lit draw gets the
    /// light-space matrix of its own model instead of the last one drawn into the shadow map.
    void setLightViewProjection(const glm::mat4& m) {
        lightViewProjectionSlot = m;
        hasLightViewProjection = true;
    }
    const glm::mat4& lightViewProjection() const { return lightViewProjectionSlot; }
    bool hasLightViewProjection = false;

    float maxPitch = 85.0f;
    bool followMode = true;
    float followDistance = 2.0f;
    float followHeight = 1.0f;
    glm::mat4 followView{1.0f};
    glm::vec3 eye;
    glm::vec3 freePosition{2.0f, 5.0f, 2.0f};
    float fieldOfView;
    float aspectRatio;
    /// The aspect the overlay was laid out for: the one the camera was made with, the window's at start.
    float overlayAspect;
    float zNear;
    float zFar;
    float yaw;
    float pitch;

private:
    glm::mat4 freeRotation() const;
    glm::mat4 depthMVPSlot{0.0f};
    glm::mat4 lightViewProjectionSlot{1.0f};
};
