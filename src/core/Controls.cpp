#include "core/Controls.h"

#include "platform/GL.h"

#include <glm/glm.hpp>

#include "base/GameState.h"
#include "base/Input.h"
#include "platform/Mouse.h"
#include "platform/Wireframe.h"
#include "render/Texture.h"
#include "scene/SceneObject.h"
#include "view/Camera.h"
#include "view/Display.h"

namespace {

constexpr float MessageSeconds = 1.0f;
constexpr float FlySpeed = 5.0f;
constexpr float MouseSensitivity = 0.001f;
/// Radians per second with the right stick all the way over: a half turn in about one and a half seconds.
constexpr float StickLookSpeed = 2.0f;
constexpr float ZoomPerScroll = 0.002f;
constexpr float MinFieldOfView = 44.3f;
constexpr float MaxFieldOfView = 45.0f;
constexpr float FreeStartYaw = 43.218f;
constexpr float FreeStartPitch = 0.675f;

/// True once, in the first frame the key is seen released after being held.
bool released(int latch, int key) {
    bool& held = state.toggleLatches[latch];
    if (pollKey(key)) {
        held = true;
        return false;
    }
    if (!held) return false;
    held = false;
    return true;
}

void announce(int messageId) {
    state.toggleMessageId = messageId;
    state.toggleMessageTimer = MessageSeconds;
}

float clampPitch(float pitch, float limit) { return glm::clamp(pitch, -limit, limit); }

}  // namespace

void applyToggles(std::vector<SceneObject*> objects, Display* /*display*/) {
    if (released(0, key::F1)) {
        state.showHelp = !state.showHelp;
        announce(HelpMessage);
    }
    if (released(1, key::F2)) {
        state.showFps = !state.showFps;
        announce(FpsMessage);
    }
    if (released(2, key::F3)) {
        state.wireframe = !state.wireframe;
        Wireframe::show(state.wireframe);
        announce(WireframeMessage);
    }
    if (released(3, key::F4)) {
        toggleSampling();
        announce(SamplingMessage);
    }
    if (released(4, key::F5)) {
        cycleMipmapMode();
        announce(MipmapMessage);
    }
    if (released(5, key::F6)) {
        state.normalMapping = !state.normalMapping;
        for (SceneObject* object : objects) object->normalMappingOn = state.normalMapping;
        announce(NormalMappingMessage);
    }
    if (released(6, key::F8)) {
        state.showRenderedCount = !state.showRenderedCount;
        announce(RenderedCountMessage);
    }
    if (released(7, key::F9)) {
        state.transparency = !state.transparency;
        for (SceneObject* object : objects) std::swap(object->alpha, object->alternateAlpha);
        announce(TransparencyMessage);
    }
    if (released(8, key::R)) {
        state.characterActive = !state.characterActive;
        state.playerResetPending = true;
    }
    if (released(9, key::G)) {
        state.showGhost = !state.showGhost;
        announce(GhostMessage);
    }
}

void matchToggleState(const std::vector<SceneObject*>& objects) {
    for (SceneObject* object : objects) {
        object->normalMappingOn = state.normalMapping;
        // Objects are built translucent where they are meant to be, which is the toggle's "on" state.
        if (!state.transparency) std::swap(object->alpha, object->alternateAlpha);
    }
}

void applyCameraControls(Camera& camera, Display* /*display*/) {
    const float dt = static_cast<float>(state.deltaTime);

    if (!camera.followMode) {
        const float speed = dt * FlySpeed;
        if (pollKey(key::S))
            camera.move(-camera.forward() * speed);
        else if (pollKey(key::W))
            camera.move(camera.forward() * speed);
        if (pollKey(key::A))
            camera.move(-camera.right() * speed);
        else if (pollKey(key::D))
            camera.move(camera.right() * speed);
    }

    if (pollKey(key::Num1)) camera.followMode = true;
    if (pollKey(key::Num2) && !state.gameWon) {
        camera.followMode = false;
        if (state.freeCameraAnglesPending) {
            camera.yaw = FreeStartYaw;
            camera.pitch = clampPitch(FreeStartPitch, camera.maxPitch);
            state.freeCameraAnglesPending = false;
        }
    }

    if (!camera.followMode) {
        double x = 0.0, y = 0.0;
        Mouse::cursor(&x, &y);
        camera.yaw += static_cast<float>(x) * MouseSensitivity;
        camera.pitch = clampPitch(camera.pitch + static_cast<float>(y) * MouseSensitivity, camera.maxPitch);
        Mouse::recentre();
        // A stick holds a position rather than moving by a distance, so it turns at a rate over the frame time.
        float stickX = 0.0f, stickY = 0.0f;
        pollLookStick(&stickX, &stickY);
        camera.yaw += stickX * StickLookSpeed * dt;
        camera.pitch = clampPitch(camera.pitch + stickY * StickLookSpeed * dt, camera.maxPitch);
    }

    // The zoom keeps moving by the whole wheel total each frame until it meets a limit.
    camera.fieldOfView -= static_cast<float>(state.scrollTotal) * ZoomPerScroll;
    if (camera.fieldOfView < MinFieldOfView)
        camera.fieldOfView = MinFieldOfView;
    else if (camera.fieldOfView > MaxFieldOfView)
        camera.fieldOfView = MaxFieldOfView;
}

void scrollCallback(double yOffset) { state.scrollTotal += yOffset; }
