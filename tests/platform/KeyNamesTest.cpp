// The names the help shows for key codes, each named as its key is labelled, and for the gamepad's buttons and
// sticks.
#include <gtest/gtest.h>

#include <GLFW/glfw3.h>

#include "platform/KeyNames.h"

namespace {

// Compares the text that the naming functions give for GLFW codes with the label expected. Single
// keys go through a table, and lists of keys or buttons show how several names become one text:
// joined with "or", or a dash for an empty list. Codes past the library's last key or button must
// still give a text with the number in it. The tests share no state, so they can run in any order.
TEST(KeyNamesTest, EachKindOfKeyHasItsLabel) {
    struct Case {
        int code;
        const char* name;
    };
    const Case cases[] = {
        {GLFW_KEY_W, "W"},          {GLFW_KEY_1, "1"},           {GLFW_KEY_SPACE, "Space"},
        {GLFW_KEY_COMMA, ","},      {GLFW_KEY_ESCAPE, "Esc"},    {GLFW_KEY_ENTER, "Enter"},
        {GLFW_KEY_F1, "F1"},        {GLFW_KEY_F12, "F12"},       {GLFW_KEY_F25, "F25"},
        {GLFW_KEY_UP, "Up"},        {GLFW_KEY_LEFT, "Left"},     {GLFW_KEY_KP_0, "Keypad 0"},
        {GLFW_KEY_KP_9, "Keypad 9"}, {GLFW_KEY_KP_ENTER, "Keypad Enter"}, {GLFW_KEY_LEFT_SHIFT, "Left Shift"},
        {GLFW_KEY_RIGHT_CONTROL, "Right Ctrl"}, {GLFW_KEY_MENU, "Menu"},
        // A code the window library names no key for still reads as something the player can report.
        {GLFW_KEY_F25 + 1, "Key 315"},
    };
    // EXPECT rather than ASSERT lets the rest of the table run after a wrong name, and the code in
    // the message tells which row it was.
    for (const Case& c : cases) EXPECT_EQ(keyName(c.code), c.name) << "code " << c.code;
}

TEST(KeyNamesTest, AnActionsKeysAreJoinedAndNoneIsADash) {
    // No key gives a dash, so the text is never empty.
    EXPECT_EQ(keyNames({}), "-");
    EXPECT_EQ(keyNames({GLFW_KEY_P}), "P");
    EXPECT_EQ(keyNames({GLFW_KEY_P, GLFW_KEY_PAUSE}), "P or Pause");
}

TEST(KeyNamesTest, ButtonsAndSticksHaveTheirLabelsAndTheWholeDpadIsOne) {
    EXPECT_EQ(buttonName(GLFW_GAMEPAD_BUTTON_A), "South");
    EXPECT_EQ(buttonName(GLFW_GAMEPAD_BUTTON_Y), "North");
    EXPECT_EQ(buttonName(GLFW_GAMEPAD_BUTTON_LEFT_BUMPER), "LB");
    EXPECT_EQ(buttonName(GLFW_GAMEPAD_BUTTON_START), "Start");
    EXPECT_EQ(buttonName(GLFW_GAMEPAD_BUTTON_DPAD_LEFT), "D-pad left");
    // GLFW's last button is 14, the D-pad's left, so one past it gives the fallback with 15.
    EXPECT_EQ(buttonName(GLFW_GAMEPAD_BUTTON_LAST + 1), "Button 15");
    EXPECT_EQ(buttonNames({}), "-");
    // The directions are not in the order of their codes, so folding them into one word must not
    // depend on that order.
    EXPECT_EQ(buttonNames({GLFW_GAMEPAD_BUTTON_DPAD_LEFT, GLFW_GAMEPAD_BUTTON_DPAD_UP, GLFW_GAMEPAD_BUTTON_DPAD_RIGHT,
                           GLFW_GAMEPAD_BUTTON_DPAD_DOWN}),
              "D-pad");
    EXPECT_EQ(buttonNames({GLFW_GAMEPAD_BUTTON_DPAD_UP, GLFW_GAMEPAD_BUTTON_DPAD_DOWN}), "D-pad up or D-pad down");
    // A stick is named from one of its axes; the triggers are axes too in GLFW, so the same
    // function names them.
    EXPECT_EQ(stickName(GLFW_GAMEPAD_AXIS_LEFT_Y), "Left stick");
    EXPECT_EQ(stickName(GLFW_GAMEPAD_AXIS_RIGHT_X), "Right stick");
    EXPECT_EQ(stickName(GLFW_GAMEPAD_AXIS_LEFT_TRIGGER), "Left trigger");
}

}  // namespace
