/*
 * Keeps two bits per key, shared by the whole program: one follows press and release, the other
 * remembers a press until the next poll begins. Each frame needs beginPoll first, then the new
 * events, then the queries; clearing after the events would drop short taps.
 */
#include "platform/Keyboard.h"

#include "platform/Keys.h"

#include <GLFW/glfw3.h>

#include <bitset>

// The game's key codes are the window library's, passed through unchanged.
static_assert(key::Space == GLFW_KEY_SPACE && key::Num1 == GLFW_KEY_1 && key::Num2 == GLFW_KEY_2);
static_assert(key::A == GLFW_KEY_A && key::D == GLFW_KEY_D && key::G == GLFW_KEY_G && key::P == GLFW_KEY_P &&
              key::R == GLFW_KEY_R && key::S == GLFW_KEY_S && key::W == GLFW_KEY_W);
static_assert(key::Escape == GLFW_KEY_ESCAPE && key::Enter == GLFW_KEY_ENTER);
static_assert(key::F1 == GLFW_KEY_F1 && key::F2 == GLFW_KEY_F2 && key::F3 == GLFW_KEY_F3 && key::F4 == GLFW_KEY_F4 &&
              key::F5 == GLFW_KEY_F5 && key::F6 == GLFW_KEY_F6 && key::F8 == GLFW_KEY_F8 && key::F9 == GLFW_KEY_F9);
static_assert(key::O == GLFW_KEY_O && key::Backspace == GLFW_KEY_BACKSPACE && key::Up == GLFW_KEY_UP &&
              key::Down == GLFW_KEY_DOWN && key::Left == GLFW_KEY_LEFT && key::Right == GLFW_KEY_RIGHT &&
              key::KeypadEnter == GLFW_KEY_KP_ENTER);
// Sizes both bitsets to hold a bit for the library's highest code, 348.
static_assert(key::Count == GLFW_KEY_LAST + 1);

namespace {
std::bitset<key::Count> held;
std::bitset<key::Count> pressedSincePoll;

// The bitsets' operator[] does no range check, so codes such as the library's -1 for an unknown
// key must be stopped here.
bool known(int code) { return code >= 0 && code < key::Count; }
}  // namespace

bool Keyboard::down(int code) { return known(code) && (held[code] || pressedSincePoll[code]); }

void Keyboard::press(int code) {
    if (!known(code)) return;
    held[code] = true;
    pressedSincePoll[code] = true;
}

// Leaves pressedSincePoll alone, so a key pressed and released within one poll still reads as
// down.
void Keyboard::release(int code) {
    if (known(code)) held[code] = false;
}

void Keyboard::beginPoll() { pressedSincePoll.reset(); }

void Keyboard::forget() {
    held.reset();
    pressedSincePoll.reset();
}
