/*
 * Turns key, button and axis codes into the words shown to the player. Each single-code lookup
 * falls back to a generic word and the number, so an unknown code still gives readable text. The
 * two list functions pass their single-code lookup to one shared joiner, and the button list first
 * checks for the full d-pad. Nothing here keeps state.
 */
#include "platform/KeyNames.h"

#include "platform/Keys.h"

#include <algorithm>

namespace {

/// The named keys outside the printable range, by code (the window library's layout of its key codes).
struct NamedKey {
    int code;
    const char* name;
};
constexpr NamedKey Named[] = {
    {256, "Esc"},        {257, "Enter"},       {258, "Tab"},          {259, "Backspace"},    {260, "Insert"},
    {261, "Delete"},     {262, "Right"},       {263, "Left"},         {264, "Down"},         {265, "Up"},
    {266, "Page Up"},    {267, "Page Down"},   {268, "Home"},         {269, "End"},          {280, "Caps Lock"},
    {281, "Scroll Lock"}, {282, "Num Lock"},   {283, "Print Screen"}, {284, "Pause"},        {330, "Keypad ."},
    {331, "Keypad /"},   {332, "Keypad *"},    {333, "Keypad -"},     {334, "Keypad +"},     {335, "Keypad Enter"},
    {336, "Keypad ="},   {340, "Left Shift"},  {341, "Left Ctrl"},    {342, "Left Alt"},     {343, "Left Super"},
    {344, "Right Shift"}, {345, "Right Ctrl"}, {346, "Right Alt"},    {347, "Right Super"},  {348, "Menu"},
};
// The range includes both ends: 290 is F1 and 290 + 24 = 314 is F25.
constexpr int FirstFunctionKey = key::F1, LastFunctionKey = key::F1 + 24;
constexpr int FirstKeypadDigit = 320;

/// By pad:: code; the shoulders by their common short names, which fit a help line.
constexpr const char* ButtonNames[pad::ButtonCount] = {
    "South", "East", "West", "North", "LB", "RB", "Back", "Start", "Guide", "Left stick press",
    "Right stick press", "D-pad up", "D-pad right", "D-pad down", "D-pad left",
};
// Indexed by axis code, so both axes of a stick repeat its name. An entry short of AxisCount would
// be a null pointer, from which no std::string can be built.
constexpr const char* AxisNames[pad::AxisCount] = {"Left stick", "Left stick", "Right stick", "Right stick",
                                                   "Left trigger", "Right trigger"};

// Keeps the order and any duplicates of `codes`: {87, 265} with keyName gives "W or Up".
std::string joined(const std::vector<int>& codes, std::string (*name)(int)) {
    if (codes.empty()) return "-";
    std::string names;
    for (int code : codes) {
        if (!names.empty()) names += " or ";
        names += name(code);
    }
    return names;
}

}  // namespace

std::string keyName(int code) {
    // Space is printable too, but its own character would show as a blank.
    if (code == key::Space) return "Space";
    // The printable keys are their own characters (the window library numbers them by their US layout's ASCII).
    if (code > key::Space && code < 127) return std::string(1, static_cast<char>(code));
    if (code >= FirstFunctionKey && code <= LastFunctionKey) return "F" + std::to_string(code - FirstFunctionKey + 1);
    if (code >= FirstKeypadDigit && code < FirstKeypadDigit + 10)
        return "Keypad " + std::to_string(code - FirstKeypadDigit);
    // The table is searched by code, so its order is free and gaps in the numbering need no entry.
    for (const NamedKey& named : Named)
        if (named.code == code) return named.name;
    return "Key " + std::to_string(code);
}

std::string keyNames(const std::vector<int>& codes) { return joined(codes, keyName); }

std::string buttonName(int code) {
    if (code >= 0 && code < pad::ButtonCount) return ButtonNames[code];
    return "Button " + std::to_string(code);
}

std::string buttonNames(const std::vector<int>& codes) {
    // Sorting a copy makes the d-pad test independent of binding order, while the joined text
    // below keeps the caller's. The list compared against must stay in ascending code order (11,
    // 12, 13, 14); a repeated direction makes the lists differ and each name is written out.
    std::vector<int> sorted = codes;
    std::sort(sorted.begin(), sorted.end());
    if (sorted == std::vector<int>{pad::DpadUp, pad::DpadRight, pad::DpadDown, pad::DpadLeft}) return "D-pad";
    return joined(codes, buttonName);
}

std::string stickName(int axis) {
    if (axis >= 0 && axis < pad::AxisCount) return AxisNames[axis];
    return "Axis " + std::to_string(axis);
}
