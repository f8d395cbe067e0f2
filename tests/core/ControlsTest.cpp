// Debug toggles and camera controls, polled through the key seam frame by frame.
#include <gtest/gtest.h>

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/FakePad.h"
#include "base/FakeTouch.h"
#include "base/FrameInput.h"
#include "base/GameState.h"
#include "base/HeldKeys.h"
#include "base/Input.h"
#include "core/Controls.h"
#include "scene/SceneObject.h"
#include "support/TestSupport.h"
#include "view/Camera.h"
#include "view/Display.h"

namespace {

// Runs the toggle step and the camera step one frame at a time against a real window and GL
// context, with keys, gamepad and touch set by the tests. A frame first samples the input into a
// shared snapshot and then runs the step, so a test sets what is held before it calls the frame
// helper. Results land in the global state, in the scene objects passed in and in the camera,
// where the tests read them back. The state is reset before each test, while the one display is
// built at first use and serves them all.
Display* sharedDisplay() {
    static Display* display = new Display("Tonalwayfarer", false, 60);
    return display;
}

class ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        state.reset();
        display = sharedDisplay();
        // The polygon mode belongs to the GL context, which outlasts a test. A test that leaves
        // line drawing on would otherwise hand it to the next one.
        glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
    }
    /// One frame of the toggle step with the keys as they are held now.
    void frame(std::vector<SceneObject*> objects = {}) {
        // Sample before the step: a key pressed or released since the last frame only counts once
        // it is in the snapshot.
        FrameInput::current().sample();
        applyToggles(objects, display);
    }
    /// Holds `key` for two frames, then lets it go for one.
    void tap(int key, std::vector<SceneObject*> objects = {}) {
        keys.press(key);
        frame(objects);
        frame(objects);
        keys.release(key);
        // The toggle acts in this frame, the first with the key up, so a caller can check the
        // result as soon as tap() returns.
        frame(objects);
    }

    HeldKeys keys;
    // Borrowed from sharedDisplay() in SetUp. The fixture must not delete it, since later tests
    // use the same one.
    Display* display = nullptr;
};

// One row of the toggle table. `flipped` must be false right after state.reset() and true once the
// key has acted, so its sense follows the start-up value: the help starts shown and is tested as
// !showHelp, the frame rate starts hidden and is tested as showFps.
struct ToggleCase {
    const char* name;
    int key;
    int messageId;  ///< -1: the key leaves the message alone
    std::function<bool()> flipped;
};

TEST_F(ControlsTest, EachToggleActsOnceOnReleaseAndAnnouncesItself) {
    const std::vector<ToggleCase> cases = {
        {"F1 help", GLFW_KEY_F1, 2, [] { return !state.showHelp; }},
        {"F2 fps", GLFW_KEY_F2, 1, [] { return state.showFps; }},
        {"F3 wireframe", GLFW_KEY_F3, 3, [] { return state.wireframe; }},
        {"F4 sampling", GLFW_KEY_F4, 8, [] { return state.samplingMode == 0; }},
        {"F5 mipmaps", GLFW_KEY_F5, 4, [] { return state.mipmapMode == 1; }},
        {"F6 normal mapping", GLFW_KEY_F6, 5, [] { return !state.normalMapping; }},
        {"F8 rendered count", GLFW_KEY_F8, 7, [] { return state.showRenderedCount; }},
        {"F9 transparency", GLFW_KEY_F9, 6, [] { return !state.transparency; }},
        {"R vehicle", GLFW_KEY_R, VehicleMessage, [] { return !state.characterActive && state.playerResetPending; }},
        {"G ghost", GLFW_KEY_G, 9, [] { return !state.showGhost; }},
    };
    for (const ToggleCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs the start-up state. Without the reset, the message of the row before
        // would still be set and the check for 0 below would fail.
        state.reset();
        keys.releaseAll();
        keys.press(c.key);
        // The count is odd on purpose of the check: an on/off toggle that flipped in every held
        // frame would end up flipped and be caught, while an even count would cancel out.
        for (int held = 0; held < 5; ++held) frame();
        EXPECT_FALSE(c.flipped()) << "acted while held";
        EXPECT_EQ(state.toggleMessageId, 0);
        keys.release(c.key);
        frame();
        EXPECT_TRUE(c.flipped()) << "did not act in the first released frame";
        if (c.messageId >= 0) {
            EXPECT_EQ(state.toggleMessageId, c.messageId);
            EXPECT_FLOAT_EQ(state.toggleMessageTimer, 1.0f);
        } else {
            EXPECT_EQ(state.toggleMessageId, 0);
            EXPECT_FLOAT_EQ(state.toggleMessageTimer, 0.0f);
        }
        // A second frame with the key up. A toggle that acted on the key being up, and not on the
        // change from down to up, would flip back here.
        frame();
        EXPECT_TRUE(c.flipped()) << "acted twice for one press";
    }
}

TEST_F(ControlsTest, WireframeSwitchesThePolygonMode) {
    // GL_POLYGON_MODE can return two values, front and back, so the query needs room for both even
    // though one is compared.
    GLint mode[2];
    tap(GLFW_KEY_F3);
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_LINE);
    tap(GLFW_KEY_F3);
    glGetIntegerv(GL_POLYGON_MODE, mode);
    EXPECT_EQ(mode[0], GL_FILL);
    EXPECT_FALSE(state.wireframe);
}

// Each step starts from the filters the last one left, so the order of the table matters. The next
// filter depends on more than the current one: the first F5 leads from GL_LINEAR_MIPMAP_LINEAR to
// GL_LINEAR_MIPMAP_NEAREST, while the fifth step, F5 from that same filter, leads to GL_LINEAR.
TEST_F(ControlsTest, SamplingAndMipmapKeysWalkTheFilterTable) {
    struct Step {
        int key;
        GLenum minFilter, magFilter;
    };
    // From start-up: three F5 presses, F4 with linear mipmaps, then F5 back to off and F4 again.
    const std::vector<Step> steps = {
        {GLFW_KEY_F5, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR},  {GLFW_KEY_F5, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {GLFW_KEY_F4, GL_NEAREST_MIPMAP_LINEAR, GL_NEAREST}, {GLFW_KEY_F4, GL_LINEAR_MIPMAP_LINEAR, GL_LINEAR},
        {GLFW_KEY_F5, GL_LINEAR, GL_LINEAR},                 {GLFW_KEY_F4, GL_NEAREST, GL_NEAREST},
        {GLFW_KEY_F5, GL_NEAREST_MIPMAP_NEAREST, GL_NEAREST},
    };
    EXPECT_EQ(state.minFilter, static_cast<GLenum>(GL_LINEAR_MIPMAP_LINEAR));
    int n = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE("step " + std::to_string(n++));
        tap(step.key);
        EXPECT_EQ(state.minFilter, step.minFilter);
        EXPECT_EQ(state.magFilter, step.magFilter);
    }
}

TEST_F(ControlsTest, NormalMappingAndTransparencyWalkOnlyTheListGiven) {
    SceneObject listed(nullptr, nullptr, nullptr, nullptr, 1.0f, 0);
    SceneObject translucent(nullptr, nullptr, nullptr, nullptr, 1.0f, 0);
    SceneObject notListed(nullptr, nullptr, nullptr, nullptr, 1.0f, 0);
    translucent.alpha = 0.7f;
    notListed.alpha = 0.7f;
    std::vector<SceneObject*> list = {&listed, &translucent};

    tap(GLFW_KEY_F6, list);
    EXPECT_FALSE(listed.normalMappingOn);
    EXPECT_FALSE(translucent.normalMappingOn);
    EXPECT_TRUE(notListed.normalMappingOn);

    // F9 swaps the two alphas of a listed object: 0.7 and 1.0 become 1.0 and 0.7, and the second
    // press swaps them back. The object left out of the list stays at 0.7 throughout.
    tap(GLFW_KEY_F9, list);
    EXPECT_FLOAT_EQ(translucent.alpha, 1.0f);
    EXPECT_FLOAT_EQ(translucent.alternateAlpha, 0.7f);
    EXPECT_FLOAT_EQ(listed.alpha, 1.0f);  // both 1: untouched
    EXPECT_FLOAT_EQ(notListed.alpha, 0.7f);
    tap(GLFW_KEY_F9, list);
    EXPECT_FLOAT_EQ(translucent.alpha, 0.7f);
    EXPECT_TRUE(state.transparency);
}

// Objects built after F6 or F9 (the classical room's) must start as the toggles stand, so that the next press
// moves them the same way as everything else.
TEST_F(ControlsTest, FreshObjectsStartInTheCurrentToggleState) {
    // The toggles as they stand when the objects are built, then the alphas expected of the
    // translucent one, which is built with 0.7 and 1.0. With transparency off the pair must come
    // out swapped.
    struct Case {
        bool normalMapping, transparency;
        float alpha, alternateAlpha;
    };
    const Case cases[] = {{true, true, 0.7f, 1.0f}, {false, true, 0.7f, 1.0f}, {true, false, 1.0f, 0.7f},
                          {false, false, 1.0f, 0.7f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "normal mapping " << c.normalMapping << ", transparency " << c.transparency);
        state.reset();
        state.normalMapping = c.normalMapping;
        state.transparency = c.transparency;
        SceneObject opaque(nullptr, nullptr, nullptr, nullptr, 1.0f, 0);
        SceneObject translucent(nullptr, nullptr, nullptr, nullptr, 1.0f, 0);
        translucent.alpha = 0.7f;
        std::vector<SceneObject*> fresh = {&opaque, &translucent};
        matchToggleState(fresh);
        EXPECT_EQ(opaque.normalMappingOn, c.normalMapping);
        EXPECT_EQ(translucent.normalMappingOn, c.normalMapping);
        EXPECT_FLOAT_EQ(opaque.alpha, 1.0f);
        EXPECT_FLOAT_EQ(translucent.alpha, c.alpha);
        EXPECT_FLOAT_EQ(translucent.alternateAlpha, c.alternateAlpha);

        // The next F9 turns the translucent object and the toggle the same way.
        tap(GLFW_KEY_F9, fresh);
        // With transparency off, the matched object stands at 1.0; F9 turns the toggle on and the
        // alpha to 0.7, so both sides are true. Left unmatched at 0.7, it would go to 1.0 just as
        // transparency came on.
        EXPECT_EQ(state.transparency, translucent.alpha != 1.0f);
    }
}

TEST_F(ControlsTest, HelpFpsAndCountKeysReplaceAShownMessage) {
    tap(GLFW_KEY_F9);
    EXPECT_EQ(state.toggleMessageId, 6);
    // Message 6 is still in place here, and the new one must overwrite it without waiting for it
    // to go.
    tap(GLFW_KEY_F8);
    EXPECT_EQ(state.toggleMessageId, 7);
}

// Its frame() hides the base class's and is not virtual: tests here run the camera step by calling
// frame(), while the inherited tap() would still run the toggle step.
class CameraControlsTest : public ControlsTest {
protected:
    void SetUp() override {
        ControlsTest::SetUp();
        // A fixed frame time, from which the expected distances and turns below are worked out.
        state.deltaTime = 0.1;
        // The shared window outlives each test, so the cursor goes back to the origin, lest a
        // position left by an earlier test count as a mouse turn.
        glfwSetCursorPos(display->window.nativeHandle(), 0.0, 0.0);
    }
    void frame() {
        FrameInput::current().sample();
        applyCameraControls(camera, display);
    }
    // Starts in follow mode. The free camera keeps a position of its own, (2, 5, 2) at the start,
    // apart from the eye at (-4, 1, 0).
    Camera camera{glm::vec3(-4, 1, 0), 45.0f, 1.5f, 0.01f, 1200.0f, 45.0f, 0.0f};
};

TEST_F(CameraControlsTest, FlyingOnlyInFreeMode) {
    keys.press(GLFW_KEY_W);
    frame();
    EXPECT_EQ(camera.freePosition, glm::vec3(2, 5, 2));
    EXPECT_EQ(camera.eye, glm::vec3(-4, 1, 0));

    keys.press(GLFW_KEY_2);
    frame();  // switches to free mode; movement was tested before the switch
    keys.release(GLFW_KEY_2);
    const glm::vec3 before = camera.freePosition;
    // W has been held since the start and the mode stays free after 2 is let go, so this frame
    // flies one full step.
    frame();
    EXPECT_NEAR(glm::length(camera.freePosition - before), 0.5f, 1e-4f);  // dt 0.1 x speed 5
    // The length alone would also pass for a step backwards; the positive dot product settles the
    // direction.
    EXPECT_GT(glm::dot(camera.freePosition - before, camera.forward()), 0.0f);

    keys.press(GLFW_KEY_S);  // S wins over W
    const glm::vec3 mid = camera.freePosition;
    frame();
    EXPECT_LT(glm::dot(camera.freePosition - mid, camera.forward()), 0.0f);
}

TEST_F(CameraControlsTest, FreeCameraStartAnglesOnlyOnTheFirstSwitchAndNotAfterTheWin) {
    keys.press(GLFW_KEY_2);
    frame();
    EXPECT_FALSE(camera.followMode);
    EXPECT_FLOAT_EQ(camera.yaw, 43.218f);
    EXPECT_FLOAT_EQ(camera.pitch, 0.675f);
    // The first switch uses up this flag, so the later switch leaves the angles alone.
    EXPECT_FALSE(state.freeCameraAnglesPending);

    keys.release(GLFW_KEY_2);
    keys.press(GLFW_KEY_1);
    frame();
    EXPECT_TRUE(camera.followMode);
    // A marker well away from 43.218, so that start angles applied a second time would show.
    camera.yaw = 1.0f;
    keys.release(GLFW_KEY_1);
    keys.press(GLFW_KEY_2);
    frame();
    EXPECT_FLOAT_EQ(camera.yaw, 1.0f) << "angles applied again without a room change";

    keys.press(GLFW_KEY_1);  // both held: 2 is tested last and wins
    frame();
    EXPECT_FALSE(camera.followMode);

    // 1 is still held, so with 2 up the next frame returns to following. The check after the win
    // needs the camera in that mode.
    keys.release(GLFW_KEY_2);
    frame();
    EXPECT_TRUE(camera.followMode);
    keys.release(GLFW_KEY_1);
    state.gameWon = true;
    keys.press(GLFW_KEY_2);
    frame();
    EXPECT_TRUE(camera.followMode) << "free camera after the game was won";
}

TEST_F(CameraControlsTest, ZoomKeepsMovingByTheWheelTotalBetweenItsLimits) {
    scrollCallback(1.0);
    EXPECT_DOUBLE_EQ(state.scrollTotal, 1.0);
    frame();
    EXPECT_FLOAT_EQ(camera.fieldOfView, 45.0f - 0.002f);
    // The wheel total stays at 1 and keeps the zoom moving with no further scrolling: 0.002 a
    // frame covers the 0.7 down to 44.3 in 350 frames, and the rest must hold at the limit.
    for (int i = 0; i < 400; ++i) frame();
    EXPECT_FLOAT_EQ(camera.fieldOfView, 44.3f);
    // The total becomes 1 - 3 = -2, which reverses the zoom until it stops at the upper limit, 45.
    scrollCallback(-3.0);
    for (int i = 0; i < 400; ++i) frame();
    EXPECT_FLOAT_EQ(camera.fieldOfView, 45.0f);
}

TEST_F(ControlsTest, PadButtonsToggleOnReleaseLikeTheirKeys) {
    FakePad fake;
    const bool helpBefore = state.showHelp, characterBefore = state.characterActive;
    FakePad::pad().buttons[GLFW_GAMEPAD_BUTTON_BACK] = GLFW_PRESS;
    // Back stands for F1 and X for R. Holding both lets one released frame test two toggles and
    // the order of their messages.
    FakePad::pad().buttons[GLFW_GAMEPAD_BUTTON_X] = GLFW_PRESS;
    frame();
    frame();
    EXPECT_EQ(state.showHelp, helpBefore) << "acted while still held";
    EXPECT_EQ(state.characterActive, characterBefore);
    FakePad::reset();
    frame();
    EXPECT_EQ(state.showHelp, !helpBefore);
    EXPECT_EQ(state.characterActive, !characterBefore);
    EXPECT_TRUE(state.playerResetPending);
    // Released together, the switch's line, which comes later in the toggles' order, replaces the help's.
    EXPECT_EQ(state.toggleMessageId, VehicleMessage);
    frame();
    EXPECT_EQ(state.showHelp, !helpBefore) << "acted twice for one press";
}

TEST_F(ControlsTest, ATapOnThePictureClosesTheHelpAndOpensNothing) {
    FakeTouch touch;
    state.showHelp = false;
    FakeTouch::fingers().tapped = true;
    frame();
    EXPECT_FALSE(state.showHelp) << "a tap opened the help";
    EXPECT_EQ(state.toggleMessageId, 0);
    FakeTouch::reset();
    // The help button, like a key, acts when let go, so it takes one frame held and one released.
    // A tap acts in the very frame that reports it.
    FakeTouch::fingers().help = true;
    frame();
    FakeTouch::reset();
    frame();
    ASSERT_TRUE(state.showHelp) << "the help button opens the panel when let go";
    FakeTouch::fingers().tapped = true;
    frame();
    EXPECT_FALSE(state.showHelp);
    EXPECT_EQ(state.toggleMessageId, 2);
}

TEST_F(CameraControlsTest, LookSensitivityScalesTheTurnAndInvertTurnsTheVerticalOver) {
    struct Case {
        float sensitivity;
        bool invert;
        // Inverting changes the sign of the pitch and leaves the yaw alone. At 4 inverted, the
        // mouse's 0.1 and 0.05 become 0.4 and -0.2.
        float yawFactor, pitchFactor;  ///< against the turn at 1 and upright
    };
    const Case cases[] = {
        {1.0f, false, 1.0f, 1.0f}, {2.0f, false, 2.0f, 2.0f}, {0.5f, false, 0.5f, 0.5f},
        {1.0f, true, 1.0f, -1.0f}, {4.0f, true, 4.0f, -4.0f}, {0.1f, true, 0.1f, -0.1f},
    };
    // A mouse moved (100, 50) counts for 0.001 a unit; the stick full right and half up, over dt 0.1 at 2 a second.
    struct Source {
        const char* name;
        float yaw, pitch;  ///< the turn at 1 and upright
    };
    const Source sources[] = {{"mouse", 0.1f, 0.05f}, {"stick", 0.2f, -0.1f}};
    for (const Source& source : sources) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(source.name) + " at " + std::to_string(c.sensitivity) +
                         (c.invert ? " inverted" : ""));
            FakePad fake;
            // A new camera each round keeps the turns from adding up towards the pitch limit,
            // which would cut a later one short.
            camera = Camera{glm::vec3(-4, 1, 0), 45.0f, 1.5f, 0.01f, 1200.0f, 45.0f, 0.0f};
            // Set directly, since switching by key would also apply the start angles.
            camera.followMode = false;
            state.lookSensitivity = c.sensitivity;
            state.invertLook = c.invert;
            glfwSetCursorPos(display->window.nativeHandle(), 0.0, 0.0);
            // A frame before the source moves gives the angles to measure from, so the next
            // frame's difference is that source's turn alone.
            frame();
            const float yaw = camera.yaw, pitch = camera.pitch;
            // Making one side a std::string compares the text; two plain char pointers would
            // compare addresses.
            if (source.name == std::string("mouse")) {
                glfwSetCursorPos(display->window.nativeHandle(), 100.0, 50.0);
            } else {
                FakePad::pad().axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = 1.0f;
                FakePad::pad().axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = -0.5f;
            }
            frame();
            EXPECT_NEAR(camera.yaw - yaw, source.yaw * c.yawFactor, 1e-5f);
            EXPECT_NEAR(camera.pitch - pitch, source.pitch * c.pitchFactor, 1e-5f);
        }
    }
}

TEST_F(CameraControlsTest, RightStickLooksAroundOnlyInTheFreeCamera) {
    FakePad fake;
    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = 1.0f;
    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = -0.5f;
    const float followYaw = camera.yaw, followPitch = camera.pitch;
    frame();
    EXPECT_EQ(camera.yaw, followYaw) << "the stick turned the follow camera";
    EXPECT_EQ(camera.pitch, followPitch);

    FakePad::pad().buttons[GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER] = GLFW_PRESS;
    frame();  // switches to the free camera, which sets its start angles, then looks for one frame
    EXPECT_FALSE(camera.followMode);
    FakePad::pad().buttons[GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER] = GLFW_RELEASE;
    const float yaw = camera.yaw, pitch = camera.pitch;
    frame();
    EXPECT_NEAR(camera.yaw - yaw, 0.2f, 1e-5f);       // full right for dt 0.1 at 2 per second
    EXPECT_NEAR(camera.pitch - pitch, -0.1f, 1e-5f);  // half up

    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = 0.1f;  // drift inside the dead zone
    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = -0.1f;
    const float restingYaw = camera.yaw, restingPitch = camera.pitch;
    frame();
    // Exact equality: inside the dead zone the stick must add nothing at all, since even a tiny
    // turn would build up over the frames.
    EXPECT_EQ(camera.yaw, restingYaw);
    EXPECT_EQ(camera.pitch, restingPitch);

    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = 1.0f;
    // Full deflection turns 0.2 a frame, which over 2000 frames would come to 400 without the
    // limit.
    for (int i = 0; i < 2000; ++i) frame();
    EXPECT_FLOAT_EQ(camera.pitch, camera.maxPitch) << "the stick looked past the pitch limit";
}

}  // namespace
