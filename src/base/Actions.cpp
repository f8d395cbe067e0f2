/*
 * Translates actions to their text names and back through one table indexed by the enum value, so
 * the names must stay in the enum's order.
 */
#include "base/Actions.h"

namespace {
constexpr const char* Names[ActionCount] = {
    "drive-forward", "drive-back",     "turn-left",   "turn-right", "jump",        "switch-vehicle", "pause",
    "follow-camera", "free-camera",    "help",        "show-fps",   "wireframe",   "sampling",       "mipmaps",
    "normal-mapping", "rendered-count", "transparency", "ghost",     "confirm",     "quit",
};
}  // namespace

const char* actionName(Action action) { return Names[indexOf(action)]; }

// Linear and case-sensitive; on no match `*action` is left unwritten.
bool actionNamed(const std::string& name, Action* action) {
    for (int i = 0; i < ActionCount; ++i) {
        if (name != Names[i]) continue;
        *action = static_cast<Action>(i);
        return true;
    }
    return false;
}
