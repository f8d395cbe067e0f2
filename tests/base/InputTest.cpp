// One frame's input snapshot: what the keys, a gamepad and the touch controls hold, as the player's actions, by
// the bindings table; the table changed, written out and read back.
#include "base/FrameInput.h"

#include <gtest/gtest.h>
#include <GLFW/glfw3.h>

#include <functional>
#include <set>
#include <vector>

#include "base/Bindings.h"
#include "base/FakePad.h"
#include "base/FakePointer.h"
#include "base/FakeTouch.h"
#include "base/HeldKeys.h"
#include "base/Input.h"

namespace {

// Walks the action numbers from 0 up to ActionCount and gathers those the snapshot calls held.
// Comparing the whole set, not one action, makes a test fail on an action too many as well as on a
// missing one. It relies on the actions being numbered from 0 without gaps.
std::set<Action> heldActions(const FrameInput& input) {
    std::set<Action> held;
    for (int i = 0; i < ActionCount; ++i)
        if (input.held(static_cast<Action>(i))) held.insert(static_cast<Action>(i));
    return held;
}

// One row of the pad table. The hold function gets a pad just put back to rest, so a row sets just
// the controls it is about.
struct PadCase {
    const char* name;
    std::function<void(PadState&)> hold;
    std::set<Action> actions;  ///< what the game must see held
};

// HeldKeys stands in with nothing pressed, so a key held on the real keyboard cannot add an action
// to a row. Both fakes put the real readers back when the test ends.
TEST(FrameInputTest, EachPadControlHoldsItsActionsAndNothingElse) {
    HeldKeys keys;
    FakePad fake;
    // The helpers return functions that run after the helper itself has returned, so the button,
    // the axis and the value are captured by copy.
    auto button = [](int b) { return [b](PadState& p) { p.buttons[b] = GLFW_PRESS; }; };
    auto axis = [](int a, float v) { return [a, v](PadState& p) { p.axes[a] = v; }; };
    // The rows fix both sides of the stick's hold threshold: -0.6 holds an action and -0.3 does
    // not. Up and left are the negative ends of the axes, and one control may hold two actions, as
    // start does.
    const std::vector<PadCase> cases = {
        {"nothing touched", [](PadState&) {}, {}},
        {"left stick up", axis(GLFW_GAMEPAD_AXIS_LEFT_Y, -1.0f), {Action::DriveForward}},
        {"left stick down", axis(GLFW_GAMEPAD_AXIS_LEFT_Y, 0.8f), {Action::DriveBack}},
        {"left stick left", axis(GLFW_GAMEPAD_AXIS_LEFT_X, -0.6f), {Action::TurnLeft}},
        {"left stick right", axis(GLFW_GAMEPAD_AXIS_LEFT_X, 1.0f), {Action::TurnRight}},
        {"left stick resting a little off centre", axis(GLFW_GAMEPAD_AXIS_LEFT_Y, -0.3f), {}},
        {"left stick up and left",
         [](PadState& p) { p.axes[GLFW_GAMEPAD_AXIS_LEFT_X] = p.axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -0.7f; },
         {Action::DriveForward, Action::TurnLeft}},
        {"d-pad up", button(GLFW_GAMEPAD_BUTTON_DPAD_UP), {Action::DriveForward}},
        {"d-pad down", button(GLFW_GAMEPAD_BUTTON_DPAD_DOWN), {Action::DriveBack}},
        {"d-pad left", button(GLFW_GAMEPAD_BUTTON_DPAD_LEFT), {Action::TurnLeft}},
        {"d-pad right", button(GLFW_GAMEPAD_BUTTON_DPAD_RIGHT), {Action::TurnRight}},
        {"south button", button(GLFW_GAMEPAD_BUTTON_A), {Action::Jump}},
        {"west button", button(GLFW_GAMEPAD_BUTTON_X), {Action::SwitchVehicle}},
        {"start", button(GLFW_GAMEPAD_BUTTON_START), {Action::Confirm, Action::Pause}},
        {"back", button(GLFW_GAMEPAD_BUTTON_BACK), {Action::Help}},
        {"left shoulder", button(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER), {Action::FollowCamera}},
        {"right shoulder", button(GLFW_GAMEPAD_BUTTON_RIGHT_BUMPER), {Action::FreeCamera}},
        {"east and north buttons do nothing",
         [](PadState& p) { p.buttons[GLFW_GAMEPAD_BUTTON_B] = p.buttons[GLFW_GAMEPAD_BUTTON_Y] = GLFW_PRESS; },
         {}},
        {"right stick is no action",
         [](PadState& p) { p.axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = p.axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = 1.0f; },
         {}},
    };
    // One snapshot serves all the rows, so a row also shows that nothing held in the row before it
    // lingers.
    FrameInput input;
    for (const PadCase& c : cases) {
        // The pad's state is static and shared, so it must be cleared before a row changes it, or
        // the last row's button would still be down. The change has to come before sample(), which
        // is when the reader copies the state.
        FakePad::reset();
        c.hold(FakePad::pad());
        input.sample(Bindings::defaults());
        EXPECT_EQ(heldActions(input), c.actions) << c.name;
    }
}

TEST(FrameInputTest, KeysHoldTheGamesActionsBesideThePadAndAnUnpluggedPadHoldsNothing) {
    HeldKeys keys;
    FakePad fake;
    // Key and action pairs, pressed one at a time below. The set compared holds a single action,
    // so a default key that also triggered a second action would fail here.
    const std::vector<std::pair<int, Action>> defaults = {
        {GLFW_KEY_W, Action::DriveForward}, {GLFW_KEY_S, Action::DriveBack},  {GLFW_KEY_A, Action::TurnLeft},
        {GLFW_KEY_D, Action::TurnRight},    {GLFW_KEY_SPACE, Action::Jump},   {GLFW_KEY_R, Action::SwitchVehicle},
        {GLFW_KEY_P, Action::Pause},        {GLFW_KEY_ENTER, Action::Confirm}, {GLFW_KEY_1, Action::FollowCamera},
        {GLFW_KEY_2, Action::FreeCamera},   {GLFW_KEY_F1, Action::Help},      {GLFW_KEY_F2, Action::ShowFps},
        {GLFW_KEY_F3, Action::Wireframe},   {GLFW_KEY_F4, Action::Sampling},  {GLFW_KEY_F5, Action::Mipmaps},
        {GLFW_KEY_F6, Action::NormalMapping}, {GLFW_KEY_F8, Action::RenderedCount},
        {GLFW_KEY_F9, Action::Transparency}, {GLFW_KEY_G, Action::Ghost},     {GLFW_KEY_ESCAPE, Action::Quit},
    };
    FrameInput input;
    for (const auto& [key, action] : defaults) {
        keys.releaseAll();
        keys.press(key);
        input.sample(Bindings::defaults());
        EXPECT_EQ(heldActions(input), std::set<Action>{action}) << "key " << key;
    }
    // Each action's default key, and nothing more: every action has one.
    EXPECT_EQ(defaults.size(), static_cast<size_t>(ActionCount));

    // With the keys let go, whatever is still held could come from nowhere but the pad.
    keys.releaseAll();
    // Three controls are set because a reader that ignored the missing pad would show each in its
    // own way: Jump held, lookX() at 1 and drive() at 1.
    FakePad::pad().buttons[GLFW_GAMEPAD_BUTTON_A] = GLFW_PRESS;
    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = 1.0f;
    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -1.0f;
    FakePad::connected() = false;
    input.sample(Bindings::defaults());
    EXPECT_TRUE(heldActions(input).empty());
    EXPECT_EQ(input.lookX(), 0.0f);
    EXPECT_EQ(input.drive(), 0.0f);
}

// Pressed and released need two snapshots to compare, so each sample() here stands for one frame
// and their order matters: down, still down, up.
TEST(FrameInputTest, PressedAndReleasedCompareWithTheLastSnapshotAndSticksGiveHowFarTheyLean) {
    HeldKeys keys;
    FakePad fake;
    FrameInput input;
    keys.press(GLFW_KEY_SPACE);
    input.sample(Bindings::defaults());
    EXPECT_TRUE(input.pressed(Action::Jump));
    // Nothing changes between this sample and the one before, so Jump is held in both and no
    // longer counts as pressed.
    input.sample(Bindings::defaults());
    EXPECT_TRUE(input.held(Action::Jump));
    EXPECT_FALSE(input.pressed(Action::Jump)) << "held on, not pressed again";
    keys.releaseAll();
    input.sample(Bindings::defaults());
    EXPECT_TRUE(input.released(Action::Jump));
    EXPECT_FALSE(input.held(Action::Jump));

    // Analogue: the pad's stick as far as it leans (below the hold threshold too), a key the whole way; the look
    // stick has a dead zone.
    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_LEFT_Y] = -0.3f;
    // Signs turn over on the way: the left stick's up is negative but drive() is positive
    // forwards, so -0.3 gives 0.3, and turn() is positive to the left, so 0.4 to the right gives
    // -0.4. The look stick keeps its sign and is not rescaled past its dead zone: 0.1 becomes
    // exactly 0 while -0.9 stays -0.9.
    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_LEFT_X] = 0.4f;
    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_RIGHT_X] = 0.1f;
    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_RIGHT_Y] = -0.9f;
    input.sample(Bindings::defaults());
    EXPECT_FLOAT_EQ(input.drive(), 0.3f);
    EXPECT_FLOAT_EQ(input.turn(), -0.4f);
    EXPECT_EQ(input.lookX(), 0.0f);
    EXPECT_FLOAT_EQ(input.lookY(), -0.9f);
    // The stick still leans 0.4 to the right. The key wins outright: the result is 1, not the sum
    // 1 - 0.4 = 0.6.
    keys.press(GLFW_KEY_A);
    input.sample(Bindings::defaults());
    EXPECT_FLOAT_EQ(input.turn(), 1.0f);
}

// The pad is unplugged and no key is pressed, so the actions found come from the touch controls.
TEST(FrameInputTest, TouchControlsHoldTheirActionsLikeAnotherPad) {
    HeldKeys keys;
    FakePad fake;
    FakePad::connected() = false;
    FakeTouch touch;
    struct Case {
        const char* name;
        std::function<void(TouchState&)> hold;
        std::set<Action> actions;
    };
    // The on-screen stick has a hold threshold as well: 0.6 holds an action and -0.2 does not.
    // Stick and buttons add up, as in the row that turns left and jumps.
    const std::vector<Case> cases = {
        {"nothing", [](TouchState&) {}, {}},
        {"stick up", [](TouchState& t) { t.stickY = -0.9f; }, {Action::DriveForward}},
        {"stick down and right", [](TouchState& t) { t.stickY = 0.6f; t.stickX = 0.7f; },
         {Action::DriveBack, Action::TurnRight}},
        {"stick a little left", [](TouchState& t) { t.stickX = -0.2f; }, {}},
        {"stick left and jump", [](TouchState& t) { t.stickX = -1.0f; t.jump = true; },
         {Action::TurnLeft, Action::Jump}},
        {"switch", [](TouchState& t) { t.switchVehicle = true; }, {Action::SwitchVehicle}},
        {"pause", [](TouchState& t) { t.pause = true; }, {Action::Pause}},
        {"help", [](TouchState& t) { t.help = true; }, {Action::Help}},
        {"a tap on the picture is no action", [](TouchState& t) { t.tapped = true; }, {}},
    };
    FrameInput input;
    for (const Case& c : cases) {
        FakeTouch::reset();
        c.hold(FakeTouch::fingers());
        input.sample(Bindings::defaults());
        EXPECT_EQ(heldActions(input), c.actions) << c.name;
        // A tap is no action but is still reported, so it is compared with what the fake holds:
        // true in the last row, false in the others.
        EXPECT_EQ(input.tapped(), FakeTouch::fingers().tapped) << c.name;
        EXPECT_TRUE(input.touchPresent());
    }
    // Assigned directly instead of through reset(), which would set present. The stick still
    // drives, while touchPresent() follows that flag and not the reader's return value, which is
    // true here too.
    FakeTouch::fingers() = TouchState{};
    FakeTouch::fingers().stickY = -0.4f;
    FakeTouch::fingers().portrait = true;
    input.sample(Bindings::defaults());
    EXPECT_FLOAT_EQ(input.drive(), 0.4f) << "the on-screen stick is analogue too";
    EXPECT_TRUE(input.portrait());
    EXPECT_FALSE(input.touchPresent());
}

TEST(BindingsTest, ARebindMovesTheActionToTheNewKeyAndTheTableSurvivesWritingOut) {
    HeldKeys keys;
    FakePad fake;
    FrameInput input;
    Bindings table = Bindings::defaults();
    // Binding a key replaces the action's keyboard keys and does not add to them, as the check on
    // W below shows.
    table.bindKey(Action::DriveForward, GLFW_KEY_UP);
    keys.press(GLFW_KEY_UP);
    input.sample(table);
    EXPECT_EQ(heldActions(input), std::set<Action>{Action::DriveForward});
    keys.releaseAll();
    keys.press(GLFW_KEY_W);
    input.sample(table);
    EXPECT_TRUE(heldActions(input).empty()) << "W no longer drives";
    // The pad's controls for it stay.
    keys.releaseAll();
    FakePad::pad().buttons[GLFW_GAMEPAD_BUTTON_DPAD_UP] = GLFW_PRESS;
    input.sample(table);
    EXPECT_EQ(heldActions(input), std::set<Action>{Action::DriveForward});

    // A key taken from another action leaves it: Space now drives back and no longer jumps.
    table.bindKey(Action::DriveBack, GLFW_KEY_SPACE);
    // Space was Jump's one key, so its list is left empty; no other key is put in its place.
    EXPECT_TRUE(table.of(Action::Jump).keys.empty());

    // Starts from the defaults, which differ from the table written, so the two can be equal
    // afterwards only if the text carried the changes over.
    Bindings read = Bindings::defaults();
    std::string why;
    ASSERT_TRUE(Bindings::read(table.write(), &read, &why)) << why;
    EXPECT_TRUE(read == table);
    EXPECT_FALSE(read == Bindings::defaults());

    // An action the file leaves out keeps its default.
    ASSERT_TRUE(Bindings::read(R"({"jump": {"keys": [82]}})", &read, &why)) << why;
    EXPECT_EQ(read.of(Action::Jump).keys, std::vector<int>{GLFW_KEY_R});
    // Before this read the table had DriveForward on the Up key from the round trip. W is back, so
    // an action left out returns to the game's default and does not keep what the target held.
    EXPECT_EQ(read.of(Action::DriveForward).keys, std::vector<int>{GLFW_KEY_W});
}

TEST(BindingsTest, ATableThatIsNotTheGamesIsRefusedWithItsReasonAndChangesNothing) {
    // Several rows sit just past a limit: 349 follows GLFW's last key code, 15 its last gamepad
    // button and 6 its last gamepad axis. The reason quotes the offending value as JSON, so a
    // string keeps its quotes.
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"", "not a JSON object"},
        {"[1, 2]", "not a JSON object"},
        {R"({"fly": {"keys": [87]}})", "no action is called \"fly\""},
        {R"({"jump": 3})", "jump: not an object"},
        {R"({"jump": {"keys": 32}})", "jump: keys is not a list"},
        {R"({"jump": {"keys": [-1]}})", "jump: keys holds -1, which is no code of the game's"},
        {R"({"jump": {"keys": [349]}})", "jump: keys holds 349, which is no code of the game's"},
        {R"({"jump": {"buttons": [15]}})", "jump: buttons holds 15, which is no code of the game's"},
        {R"({"jump": {"keys": ["W"]}})", "jump: keys holds \"W\", which is no code of the game's"},
        {R"({"jump": {"axes": [{"axis": 6, "towards": 1}]}})",
         "jump: the stick direction {\"axis\":6,\"towards\":1} is not one of the game's"},
        {R"({"jump": {"axes": [{"axis": 1, "towards": 0.5}]}})",
         "jump: the stick direction {\"axis\":1,\"towards\":0.5} is not one of the game's"},
    };
    for (const auto& c : cases) {
        Bindings read = Bindings::defaults();
        // Moves the table away from the defaults first. Otherwise a refused read that had reset it
        // to the defaults would look like one that changed nothing.
        read.bindKey(Action::Jump, GLFW_KEY_J);
        const Bindings before = read;
        std::string why;
        EXPECT_FALSE(Bindings::read(c.text, &read, &why)) << c.text;
        EXPECT_EQ(why, c.reason) << c.text;
        EXPECT_TRUE(read == before) << c.text;
    }
}

TEST(FrameInputTest, ScreenMovesKeepTheirKeysWhateverTheBindingsSayAndAKeyIsPressedOnce) {
    HeldKeys keys;
    FakePad fake;
    FrameInput input;
    Bindings rebound = Bindings::defaults();
    // Jump takes W and Pause takes Enter, which by default belong to DriveForward and Confirm. One
    // press must then count both as the rebound action and as the screen's fixed move.
    rebound.swapKey(Action::Jump, GLFW_KEY_W);
    rebound.swapKey(Action::Pause, GLFW_KEY_ENTER);
    keys.press(GLFW_KEY_W);
    keys.press(GLFW_KEY_ENTER);
    input.sample(rebound);
    EXPECT_TRUE(input.held(Action::Jump));
    EXPECT_TRUE(input.held(Action::Pause));
    EXPECT_TRUE(input.moved(ScreenMove::Up)) << "W is a screen's Up as well as the player's jump";
    EXPECT_TRUE(input.moved(ScreenMove::Choose));
    // Both keys came down in the same frame. W is 87 and Enter 257 in GLFW's codes, so W is the
    // one returned; with no new key the answer is -1, as after the next sample.
    EXPECT_EQ(input.firstKeyPressed(), GLFW_KEY_W) << "the lowest code pressed";
    input.sample(rebound);
    EXPECT_FALSE(input.moved(ScreenMove::Up)) << "held on, not moved again";
    EXPECT_EQ(input.firstKeyPressed(), -1);
    keys.releaseAll();
    // The pad makes screen moves too. The north button holds no action by default, yet it opens
    // Options and is still reported as the first button pressed.
    FakePad::pad().axes[GLFW_GAMEPAD_AXIS_LEFT_X] = 0.9f;
    FakePad::pad().buttons[GLFW_GAMEPAD_BUTTON_Y] = GLFW_PRESS;
    input.sample(rebound);
    EXPECT_TRUE(input.moved(ScreenMove::Right));
    EXPECT_TRUE(input.moved(ScreenMove::Options));
    EXPECT_EQ(input.firstButtonPressed(), GLFW_GAMEPAD_BUTTON_Y);
}

TEST(FrameInputTest, APointerClicksWhenItsButtonComesDownAndATapOnThePictureClicksWhereItLanded) {
    FakePointer pointer;
    FrameInput input;
    // The fields are the position across, the position down and whether the button is held.
    FakePointer::pointer() = PointerState{0.25f, 0.75f, true};
    input.sample(Bindings::defaults());
    EXPECT_TRUE(input.pointerPresent());
    EXPECT_TRUE(input.clicked());
    EXPECT_FLOAT_EQ(input.pointerX(), 0.25f);
    EXPECT_FLOAT_EQ(input.pointerY(), 0.75f);
    input.sample(Bindings::defaults());
    EXPECT_FALSE(input.clicked()) << "held on, no second click";
    // The release gets a sample of its own before the tap, so the click that follows cannot be the
    // pointer's.
    FakePointer::pointer().down = false;
    input.sample(Bindings::defaults());
    FakeTouch touch;
    FakeTouch::fingers().tapped = true;
    FakeTouch::fingers().tapX = 0.6f;
    FakeTouch::fingers().tapY = 0.1f;
    input.sample(Bindings::defaults());
    EXPECT_TRUE(input.tapped());
    EXPECT_TRUE(input.clicked());
    // The free pointer still rests at 0.25, 0.75; in the frame of a tap the tap's place is given
    // instead.
    EXPECT_FLOAT_EQ(input.pointerX(), 0.6f);
    EXPECT_FLOAT_EQ(input.pointerY(), 0.1f);
}

}  // namespace
