#pragma once
// The keys, gamepad buttons and axes the game reads, in the game's own names. Their values are the window
// library's (Keyboard.cpp checks that at compile time), so a code passes through the platform unchanged.
namespace key {
constexpr int Space = 32;
constexpr int Num1 = 49;
constexpr int Num2 = 50;
constexpr int A = 65;
constexpr int D = 68;
constexpr int G = 71;
constexpr int O = 79;
constexpr int P = 80;
constexpr int R = 82;
constexpr int S = 83;
constexpr int W = 87;
constexpr int Escape = 256;
constexpr int Enter = 257;
constexpr int Backspace = 259;
constexpr int Right = 262;
constexpr int Left = 263;
constexpr int Down = 264;
constexpr int Up = 265;
constexpr int F1 = 290;
constexpr int F2 = 291;
constexpr int F3 = 292;
constexpr int F4 = 293;
constexpr int F5 = 294;
constexpr int F6 = 295;
constexpr int F8 = 297;
constexpr int F9 = 298;
constexpr int KeypadEnter = 335;
/// One past the largest key code the keyboard keeps a state for.
constexpr int Count = 349;
}  // namespace key

namespace pad {
// Buttons by position (south, east, west, north), as the standard gamepad layout names them.
constexpr int South = 0;
constexpr int East = 1;
constexpr int West = 2;
constexpr int North = 3;
constexpr int LeftShoulder = 4;
constexpr int RightShoulder = 5;
constexpr int Back = 6;
constexpr int Start = 7;
constexpr int Guide = 8;
constexpr int LeftThumb = 9;
constexpr int RightThumb = 10;
constexpr int DpadUp = 11;
constexpr int DpadRight = 12;
constexpr int DpadDown = 13;
constexpr int DpadLeft = 14;
constexpr int ButtonCount = 15;

constexpr int LeftX = 0;
constexpr int LeftY = 1;
constexpr int RightX = 2;
constexpr int RightY = 3;
constexpr int LeftTrigger = 4;
constexpr int RightTrigger = 5;
constexpr int AxisCount = 6;
}  // namespace pad

/// One gamepad's controls at one moment: buttons held (true) and axes in -1..1 (down and right positive).
struct PadState {
    bool buttons[pad::ButtonCount] = {};
    float axes[pad::AxisCount] = {};
};
