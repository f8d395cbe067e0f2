#pragma once
// The one seam through which the game polls keys: glfwGetKey in the game, a held-key table in tests. A gamepad
// comes in through the same seam: a key counts as held while the key or the gamepad control mapped onto it is,
// so the game's rules never see which of the two the player used.
struct GLFWwindow;
struct GLFWgamepadstate;

using KeyReader = int (*)(GLFWwindow* window, int key);
/// Fills `pad` from a connected gamepad and returns true, or returns false when there is none. `window` is the
/// game's window, null before it exists (the window library is then not yet up and must not be asked).
using GamepadReader = bool (*)(GLFWwindow* window, GLFWgamepadstate* pad);

/// Current key reader; defaults to glfwGetKey. Tests replace it to hold keys frame by frame.
extern KeyReader keyReader;
/// Current gamepad reader; defaults to readFirstGamepad. Tests replace it to feed made-up pad states.
extern GamepadReader gamepadReader;

/// The first joystick that the window library's mapping database knows as a gamepad.
bool readFirstGamepad(GLFWwindow* window, GLFWgamepadstate* pad);

/// GLFW_PRESS when `key` or its gamepad control is held, GLFW_RELEASE otherwise.
int pollKey(GLFWwindow* window, int key);

/// The right stick, each axis in -1..1 (right and down positive, as the cursor moves), 0 inside its dead zone
/// or without a gamepad.
void pollLookStick(GLFWwindow* window, float* x, float* y);
