#pragma once
// The names the player reads for key codes (the codes of platform/Keys.h, which are the window library's) and
// for the gamepad's buttons and sticks (pad:: codes there): on the help panel and wherever a binding is shown.
#include <string>
#include <vector>

/// "W", "Space", "Enter", "F1", "Left Shift", ...; "Key 123" for a code without a name of its own.
std::string keyName(int code);
/// The keys' names joined by " or ", "-" for none: how the help shows what holds one action.
std::string keyNames(const std::vector<int>& codes);
/// A button of the standard gamepad layout by where it sits: "South", "West", "LB", "Start", "D-pad up", ...;
/// "Button 20" for a code without a name.
std::string buttonName(int code);
/// The buttons' names joined by " or ", "-" for none; the d-pad's four directions, all four and nothing else,
/// read as "D-pad".
std::string buttonNames(const std::vector<int>& codes);
/// The stick an axis belongs to: "Left stick", "Right stick", "Left trigger", ...; "Axis 9" without a name.
std::string stickName(int axis);
