#pragma once
// The page's names for the game's key codes: the DOM's KeyboardEvent.code of each key (platform/Keys.h's codes
// are the window library's), so that the page can keep exactly the keys the game reads from the browser.
#include <string>
#include <vector>

/// Every DOM code that reaches the game as one of `keys`, once each: "KeyW", "Digit1", "Space", "F5", "ArrowUp",
/// ...; Enter is "Enter" and "NumpadEnter", which a page hands the game as the same key; the F keys between the
/// lowest and the highest of `keys` are among them. Escape, which the page handles itself, and a code the page
/// has no name for are left out.
std::vector<std::string> pageKeyCodes(const std::vector<int>& keys);
