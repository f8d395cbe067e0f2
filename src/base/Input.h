#pragma once
// The one seam through which the game polls keys: the keyboard in the game, a held-key table in tests. A gamepad
// comes in through the same seam: a key counts as held while the key or the gamepad control mapped onto it is,
// so the game's rules never see which of the two the player used.
#include "platform/Keys.h"

/// True while `key` (a code of platform/Keys.h) is held.
using KeyReader = bool (*)(int key);
/// Fills `pad` from a connected gamepad and returns true, or returns false when there is none.
using GamepadReader = bool (*)(PadState* pad);

/// Current key reader; defaults to the platform keyboard. Tests replace it to hold keys frame by frame.
extern KeyReader keyReader;
/// Current gamepad reader; defaults to the platform's first gamepad. Tests replace it to feed made-up pads.
extern GamepadReader gamepadReader;

/// True when `key` or its gamepad control is held.
bool pollKey(int key);

/// The right stick, each axis in -1..1 (right and down positive, as the cursor moves), 0 inside its dead zone
/// or without a gamepad.
void pollLookStick(float* x, float* y);
