#pragma once
// The seams through which the game reads its input sources: the keyboard, the first gamepad and the page's touch
// controls in the game, made-up ones in tests. Only FrameInput reads them, once a frame.
#include "platform/Keys.h"
#include "platform/Mouse.h"
#include "platform/Touch.h"

/// True while `key` (a code of platform/Keys.h) is held.
using KeyReader = bool (*)(int key);
/// Fills `pad` from a connected gamepad and returns true, or returns false when there is none.
using GamepadReader = bool (*)(PadState* pad);
/// Fills `touch` and returns true when there are touch controls, or returns false.
using TouchReader = bool (*)(TouchState* touch);

/// Fills `pointer` and returns true while the pointer is free to point, or returns false.
using PointerReader = bool (*)(PointerState* pointer);

/// Current key reader; defaults to the platform keyboard. Tests replace it to hold keys frame by frame.
extern KeyReader keyReader;
/// Current gamepad reader; defaults to the platform's first gamepad. Tests replace it to feed made-up pads.
extern GamepadReader gamepadReader;
/// Current touch reader; defaults to the page's controls (none on a desktop).
extern TouchReader touchReader;
/// Current pointer reader; defaults to the platform's mouse.
extern PointerReader pointerReader;
