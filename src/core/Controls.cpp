#include "core/Controls.h"

#include "platform/GL.h"

#include <glm/glm.hpp>

#include "base/GameState.h"
#include "base/FrameInput.h"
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
bool released(int latch, Action action) {
    bool& held = state.toggleLatches[latch];
    if (FrameInput::current().held(action)) {
        held = true;
        return false;
    }
    if (!held) return false;
    held = false;
    return true;
}

/// True in the frame Enter goes down while the help is shown, if it has been up since the help opened. The won
/// screen keeps its Enter for playing again.
bool confirmPressedInHelp() {
    const bool held = FrameInput::current().held(Action::Confirm);
    const bool pressed = held && state.confirmUpInHelp && !state.gameWon;
    state.confirmUpInHelp = !held;
    return pressed;
}

float clampPitch(float pitch, float limit) { return glm::clamp(pitch, -limit, limit); }

}  // namespace

void announce(int messageId) {
    state.toggleMessageId = messageId;
    state.toggleMessageTimer = MessageSeconds;
}

void applyToggles(const std::vector<SceneObject*>& objects, Display* /*display*/) {
    if (released(0, Action::Help)) {
        state.showHelp = !state.showHelp;
        announce(HelpMessage);
    } else if (state.showHelp && (FrameInput::current().tapped() || confirmPressedInHelp())) {
        // On a touch screen a tap on the picture closes the panel, as the help button does; Enter does too.
        state.showHelp = false;
        announce(HelpMessage);
    }
    if (!state.showHelp) state.confirmUpInHelp = false;
    if (released(1, Action::ShowFps)) {
        state.showFps = !state.showFps;
        announce(FpsMessage);
    }
    if (released(2, Action::Wireframe)) {
        state.wireframe = !state.wireframe;
        Wireframe::show(state.wireframe);
        announce(WireframeMessage);
    }
    if (released(3, Action::Sampling)) {
        toggleSampling();
        announce(SamplingMessage);
    }
    if (released(4, Action::Mipmaps)) {
        cycleMipmapMode();
        announce(MipmapMessage);
    }
    if (released(5, Action::NormalMapping)) {
        state.normalMapping = !state.normalMapping;
        for (SceneObject* object : objects) object->normalMappingOn = state.normalMapping;
        announce(NormalMappingMessage);
    }
    if (released(6, Action::RenderedCount)) {
        state.showRenderedCount = !state.showRenderedCount;
        announce(RenderedCountMessage);
    }
    if (released(7, Action::Transparency)) {
        state.transparency = !state.transparency;
        for (SceneObject* object : objects) std::swap(object->alpha, object->alternateAlpha);
        announce(TransparencyMessage);
    }
    if (released(8, Action::SwitchVehicle)) {
        state.characterActive = !state.characterActive;
        state.playerResetPending = true;
        announce(VehicleMessage);
    }
    if (released(9, Action::Ghost)) {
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
    const FrameInput& input = FrameInput::current();

    if (!camera.followMode) {
        const float speed = dt * FlySpeed;
        if (input.held(Action::DriveBack))
            camera.move(-camera.forward() * speed);
        else if (input.held(Action::DriveForward))
            camera.move(camera.forward() * speed);
        if (input.held(Action::TurnLeft))
            camera.move(-camera.right() * speed);
        else if (input.held(Action::TurnRight))
            camera.move(camera.right() * speed);
    }

    if (input.held(Action::FollowCamera)) camera.followMode = true;
    if (input.held(Action::FreeCamera) && !state.gameWon) {
        camera.followMode = false;
        if (state.freeCameraAnglesPending) {
            camera.yaw = FreeStartYaw;
            camera.pitch = clampPitch(FreeStartPitch, camera.maxPitch);
            state.freeCameraAnglesPending = false;
        }
    }

    Mouse::wantCapture(!camera.followMode);
    if (!camera.followMode) {
        // The player's factor and sign go on the constants, so that at 1 and upright every turn is the one it
        // always was, to the bit.
        const float sensitivity = state.lookSensitivity;
        const float upright = state.invertLook ? -1.0f : 1.0f;
        double x = 0.0, y = 0.0;
        Mouse::cursor(&x, &y);
        camera.yaw += static_cast<float>(x) * (MouseSensitivity * sensitivity);
        camera.pitch = clampPitch(camera.pitch + static_cast<float>(y) * (MouseSensitivity * sensitivity * upright),
                                  camera.maxPitch);
        Mouse::recentre();
        // A stick holds a position rather than moving by a distance, so it turns at a rate over the frame time.
        camera.yaw += input.lookX() * (StickLookSpeed * sensitivity) * dt;
        camera.pitch = clampPitch(camera.pitch + input.lookY() * (StickLookSpeed * sensitivity * upright) * dt,
                                  camera.maxPitch);
    }

    // The zoom keeps moving by the whole wheel total each frame until it meets a limit.
    camera.fieldOfView -= static_cast<float>(state.scrollTotal) * ZoomPerScroll;
    if (camera.fieldOfView < MinFieldOfView)
        camera.fieldOfView = MinFieldOfView;
    else if (camera.fieldOfView > MaxFieldOfView)
        camera.fieldOfView = MaxFieldOfView;
}

void scrollCallback(double yOffset) { state.scrollTotal += yOffset; }
