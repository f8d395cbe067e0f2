#include "core/Controls.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <glm/glm.hpp>

#include "base/GameState.h"
#include "base/Input.h"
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
bool released(int latch, int key, GLFWwindow* window) {
    bool& held = state.toggleLatches[latch];
    if (pollKey(window, key) == GLFW_PRESS) {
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

void applyToggles(std::vector<SceneObject*> objects, Display* display) {
    GLFWwindow* window = display->window;
    if (released(0, GLFW_KEY_F1, window)) {
        state.showHelp = !state.showHelp;
        announce(HelpMessage);
    }
    if (released(1, GLFW_KEY_F2, window)) {
        state.showFps = !state.showFps;
        announce(FpsMessage);
    }
    if (released(2, GLFW_KEY_F3, window)) {
        state.wireframe = !state.wireframe;
        glPolygonMode(GL_FRONT_AND_BACK, state.wireframe ? GL_LINE : GL_FILL);
        announce(WireframeMessage);
    }
    if (released(3, GLFW_KEY_F4, window)) {
        toggleSampling();
        announce(SamplingMessage);
    }
    if (released(4, GLFW_KEY_F5, window)) {
        cycleMipmapMode();
        announce(MipmapMessage);
    }
    if (released(5, GLFW_KEY_F6, window)) {
        state.normalMapping = !state.normalMapping;
        for (SceneObject* object : objects) object->normalMappingOn = state.normalMapping;
        announce(NormalMappingMessage);
    }
    if (released(6, GLFW_KEY_F8, window)) {
        state.showRenderedCount = !state.showRenderedCount;
        announce(RenderedCountMessage);
    }
    if (released(7, GLFW_KEY_F9, window)) {
        state.transparency = !state.transparency;
        for (SceneObject* object : objects) std::swap(object->alpha, object->alternateAlpha);
        announce(TransparencyMessage);
    }
    if (released(8, GLFW_KEY_R, window)) {
        state.characterActive = !state.characterActive;
        state.playerResetPending = true;
    }
}

void matchToggleState(const std::vector<SceneObject*>& objects) {
    for (SceneObject* object : objects) {
        object->normalMappingOn = state.normalMapping;
        // Objects are built translucent where they are meant to be, which is the toggle's "on" state.
        if (!state.transparency) std::swap(object->alpha, object->alternateAlpha);
    }
}

void applyCameraControls(Camera& camera, Display* display) {
    GLFWwindow* window = display->window;
    const float dt = static_cast<float>(state.deltaTime);

    if (!camera.followMode) {
        const float speed = dt * FlySpeed;
        if (pollKey(window, GLFW_KEY_S) == GLFW_PRESS)
            camera.move(-camera.forward() * speed);
        else if (pollKey(window, GLFW_KEY_W) == GLFW_PRESS)
            camera.move(camera.forward() * speed);
        if (pollKey(window, GLFW_KEY_A) == GLFW_PRESS)
            camera.move(-camera.right() * speed);
        else if (pollKey(window, GLFW_KEY_D) == GLFW_PRESS)
            camera.move(camera.right() * speed);
    }

    if (pollKey(window, GLFW_KEY_1) == GLFW_PRESS) camera.followMode = true;
    if (pollKey(window, GLFW_KEY_2) == GLFW_PRESS && !state.gameWon) {
        camera.followMode = false;
        if (state.freeCameraAnglesPending) {
            camera.yaw = FreeStartYaw;
            camera.pitch = clampPitch(FreeStartPitch, camera.maxPitch);
            state.freeCameraAnglesPending = false;
        }
    }

    if (!camera.followMode) {
        double x = 0.0, y = 0.0;
        glfwGetCursorPos(window, &x, &y);
        camera.yaw += static_cast<float>(x) * MouseSensitivity;
        camera.pitch = clampPitch(camera.pitch + static_cast<float>(y) * MouseSensitivity, camera.maxPitch);
        glfwSetCursorPos(window, 0.0, 0.0);
        // A stick holds a position rather than moving by a distance, so it turns at a rate over the frame time.
        float stickX = 0.0f, stickY = 0.0f;
        pollLookStick(window, &stickX, &stickY);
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

void scrollCallback(GLFWwindow*, double, double yOffset) { state.scrollTotal += yOffset; }
