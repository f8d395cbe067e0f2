/*
 * Points each input seam at the platform's own reader until a test replaces it.
 */
#include "base/Input.h"

#include "platform/Gamepad.h"
#include "platform/Keyboard.h"
#include "platform/Mouse.h"

KeyReader keyReader = Keyboard::down;
GamepadReader gamepadReader = Gamepad::readFirst;
TouchReader touchReader = Touch::read;
PointerReader pointerReader = Mouse::pointer;
