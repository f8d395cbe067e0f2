#pragma once
// The names the player reads for key codes (the codes of platform/Keys.h, which are the window library's): on
// the help panel and wherever a binding is shown.
#include <string>
#include <vector>

/// "W", "Space", "Enter", "F1", "Left Shift", ...; "Key 123" for a code without a name of its own.
std::string keyName(int code);
/// The keys' names joined by " or ", "-" for none: how the help shows what holds one action.
std::string keyNames(const std::vector<int>& codes);
