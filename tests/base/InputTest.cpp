// The input seam: what a gamepad holds through pollKey and pollLookStick, beside the keyboard.
#include "base/Input.h"

#include <gtest/gtest.h>
#include <GLFW/glfw3.h>

#include <functional>
#include <set>
#include <vector>

#include "base/FakePad.h"
#include "base/HeldKeys.h"

namespace {

struct PadCase {
    const char* name;
    std::function<void(PadState&)> hold;
    std::set<int> keys;  ///< the keys the game must see held
};

TEST(GamepadSeam, EachPadControlHoldsItsKeyAndNothingElse) {
    HeldKeys keys;
    FakePad fake;
    auto button = [](int b) { return [b](PadState& p) { p.buttons[b] = GLFW_PRESS; }; };
    auto axis = [](int a, float v) { return [a, v](PadState& p) { p.axes[a] = v; }; };
    const std::vector<PadCase> cases = {
        {"nothing touched", [](PadState&) {}, {}},
        {"left stick up", axis(GLFW_GAMEPAD_AXIS_LEFT_Y, -1.0f), {GLFW_KEY_W}},
        {"left stick down", axis(GLFW_GAMEPAD_AXIS_LEFT_Y, 0.8f), {GLFW_KEY_S}},
        {"left stick left", axis(GLFW_GAMEPAD_AXIS_LEFT_X, -0.6f), {GLFW_KEY_A}},
        {"left stick right", axis(GLFW_GAMEPAD_AXIS_LEFT_X, 1.0f), {GLFW_KEY_D}},
        {"left stick resting a little off centre", axis(GLFW_GAMEPAD_AXIS_LEFT_Y, -0.3f), {}},
        {"left stick up and left",
         [](PadState& p) { p.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = p.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -0.7f; },
         {GLFW_KEY_W, GLFW_KEY_A}},
        {"d-pad up", button(GLFW_GAMEPAD_BUTTON_DPAD_UP), {GLFW_KEY_W}},
        {"d-pad down", button(GLFW_GAMEPAD_BUTTON_DPAD_DOWN), {GLFW_KEY_S}},
        {"d-pad left", button(GLFW_GAMEPAD_BUTTON_DPAD_LEFT), {GLFW_KEY_A}},
        {"d-pad right", button(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT), {GLFW_KEY_D}},
        {"south button", button(GLFW_GAMEPAD_BUTTON_A), {GLFW_KEY_SPACE}},
        {"west button", button(GLFW_GAMEPAD_BUTTON_X), {GLFW_KEY_R}},
        {"start", button(GLFW_GAMEPAD_BUTTON_START), {GLFW_KEY_ENTER}},
        {"back", button(GLFW_GAMEPAD_BUTTON_BACK), {GLFW_KEY_F1}},
        {"left shoulder", button(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER), {GLFW_KEY_1}},
        {"right shoulder", button(GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER), {GLFW_KEY_2}},
        {"east and north buttons do nothing",
         [](PadState& p) { p.buttons[GLFW_GAMEPAD_BUTTON_B] = p.buttons[GLFW_GAMEPAD_BUTTON_Y] = GLFW_PRESS; },
         {}},
        {"right stick is no key",
         [](PadState& p) { p.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = p.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = 1.0f; },
         {}},
    };
    const int watched[] = {GLFW_KEY_W, GLFW_KEY_S, GLFW_KEY_A, GLFW_KEY_D, GLFW_KEY_SPACE, GLFW_KEY_R, GLFW_KEY_ENTER,
                           GLFW_KEY_F1, GLFW_KEY_1, GLFW_KEY_2, GLFW_KEY_ESCAPE, GLFW_KEY_F2, GLFW_KEY_F9};
    for (const PadCase& c : cases) {
        FakePad::reset();
        c.hold(FakePad::pad());
        for (int key : watched)
            EXPECT_EQ(pollKey(key), c.keys.count(key) > 0)
                << c.name << ", key " << key;
    }
}

TEST(GamepadSeam, KeysStillCountBesideThePadAndAnUnpluggedPadHoldsNothing) {
    HeldKeys keys;
    FakePad fake;
    keys.press(GLFW_KEY_W);
    EXPECT_TRUE(pollKey(GLFW_KEY_W)) << "a key held while the pad rests";
    keys.releaseAll();
    FakePad::pad().buttons[GLFW_GAMEPAD_BUTTON_A] = GLFW_PRESS;
    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = 1.0f;
    FakePad::connected() = false;
    EXPECT_FALSE(pollKey(GLFW_KEY_SPACE));
    float x = 5.0f, y = 5.0f;
    pollLookStick(&x, &y);
    EXPECT_EQ(x, 0.0f);
    EXPECT_EQ(y, 0.0f);
}

}  // namespace
