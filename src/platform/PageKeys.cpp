#include "platform/PageKeys.h"

#include <algorithm>

#include "platform/Keys.h"

namespace {

struct NamedCode {
    int key;
    const char* code;
};
/// The keys outside the letters, digits and function keys, by the window library's code.
constexpr NamedCode Named[] = {
    {32, "Space"},          {39, "Quote"},          {44, "Comma"},           {45, "Minus"},
    {46, "Period"},         {47, "Slash"},          {59, "Semicolon"},       {61, "Equal"},
    {91, "BracketLeft"},    {92, "Backslash"},      {93, "BracketRight"},    {96, "Backquote"},
    {257, "Enter"},         {257, "NumpadEnter"},    {258, "Tab"},
    {259, "Backspace"},     {260, "Insert"},        {261, "Delete"},         {262, "ArrowRight"},
    {263, "ArrowLeft"},     {264, "ArrowDown"},     {265, "ArrowUp"},        {266, "PageUp"},
    {267, "PageDown"},      {268, "Home"},          {269, "End"},            {280, "CapsLock"},
    {281, "ScrollLock"},    {282, "NumLock"},       {283, "PrintScreen"},    {284, "Pause"},
    {330, "NumpadDecimal"}, {331, "NumpadDivide"},  {332, "NumpadMultiply"}, {333, "NumpadSubtract"},
    {334, "NumpadAdd"},     {335, "NumpadEnter"},   {336, "NumpadEqual"},    {340, "ShiftLeft"},
    {341, "ControlLeft"},   {342, "AltLeft"},       {343, "MetaLeft"},       {344, "ShiftRight"},
    {345, "ControlRight"},  {346, "AltRight"},      {347, "MetaRight"},      {348, "ContextMenu"},
};
constexpr int FirstLetter = 65, LastLetter = 90;
constexpr int FirstDigit = 48, LastDigit = 57;
constexpr int FirstKeypadDigit = 320, LastKeypadDigit = 329;
/// The DOM names function keys up to F24.
constexpr int LastFunctionKey = key::F1 + 23;

void add(std::vector<std::string>& codes, const std::string& code) {
    if (std::find(codes.begin(), codes.end(), code) == codes.end()) codes.push_back(code);
}

}  // namespace

std::vector<std::string> pageKeyCodes(const std::vector<int>& keys) {
    std::vector<std::string> codes;
    int lowestF = LastFunctionKey + 1, highestF = key::F1 - 1;
    for (int k : keys) {
        // Escape is the page's own: it leaves full screen and the pointer lock before the game hears it.
        if (k == key::Escape) continue;
        if (k >= key::F1 && k <= LastFunctionKey) {
            lowestF = std::min(lowestF, k);
            highestF = std::max(highestF, k);
        }
        if (k >= FirstLetter && k <= LastLetter)
            add(codes, std::string("Key") + static_cast<char>(k));
        else if (k >= FirstDigit && k <= LastDigit)
            add(codes, std::string("Digit") + static_cast<char>(k));
        else if (k >= key::F1 && k <= LastFunctionKey)
            add(codes, "F" + std::to_string(k - key::F1 + 1));
        else if (k >= FirstKeypadDigit && k <= LastKeypadDigit)
            add(codes, "Numpad" + std::to_string(k - FirstKeypadDigit));
        else
            for (const NamedCode& named : Named)
                if (named.key == k) add(codes, named.code);
    }
    // The F keys between the game's own are kept too: a stray press of one (F5 reloads, F7 turns on caret
    // browsing) would cost the run as surely.
    for (int k = lowestF; k <= highestF; ++k) add(codes, "F" + std::to_string(k - key::F1 + 1));
    return codes;
}
