/*
 * Builds, edits and stores the table that says which keys, pad buttons and stick directions hold
 * each action. The table starts from built-in defaults and lives as one shared instance, which
 * input sampling looks up by action index, so an edit made between two snapshots shows in the next
 * one. Edits replace a whole list of the chosen action and take the code away from the others.
 * Saving turns the table into JSON keyed by action name, and loading lays such text over fresh
 * defaults. The screens' own moves sit in a separate constant table that no edit reaches.
 */
#include "base/Bindings.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "platform/Keys.h"

namespace {

/// The two ways a stick's axis leans: up (or left) and down (or right).
constexpr float Up = -1.0f;
// Both values are exact as floats, so read() can compare against them with ==; sampling multiplies
// the axis by them, which makes a lean their way positive.
constexpr float Down = 1.0f;

bool validKey(int code) { return code >= 0 && code < key::Count; }
bool validButton(int code) { return code >= 0 && code < pad::ButtonCount; }
bool validAxis(int code) { return code >= 0 && code < pad::AxisCount; }

}  // namespace

Bindings Bindings::defaults() {
    Bindings b;
    // Sets all three lists of an action at once; a list left out is empty, so ShowFps, for one,
    // has a key but no button or stick direction.
    auto set = [&b](Action action, std::vector<int> keys, std::vector<int> buttons = {},
                    std::vector<AxisHold> axes = {}) {
        b.table[indexOf(action)] = Sources{std::move(keys), std::move(buttons), std::move(axes)};
    };
    set(Action::DriveForward, {key::W}, {pad::DpadUp}, {{pad::LeftY, Up}});
    set(Action::DriveBack, {key::S}, {pad::DpadDown}, {{pad::LeftY, Down}});
    set(Action::TurnLeft, {key::A}, {pad::DpadLeft}, {{pad::LeftX, Up}});
    set(Action::TurnRight, {key::D}, {pad::DpadRight}, {{pad::LeftX, Down}});
    set(Action::Jump, {key::Space}, {pad::South});
    set(Action::SwitchVehicle, {key::R}, {pad::West});
    // Start confirms the menu and the game-won screen, and pauses play.
    set(Action::Pause, {key::P}, {pad::Start});
    set(Action::Confirm, {key::Enter}, {pad::Start});
    // Without the shoulders the free camera, which the right stick steers, could not be reached from the pad.
    set(Action::FollowCamera, {key::Num1}, {pad::LeftShoulder});
    set(Action::FreeCamera, {key::Num2}, {pad::RightShoulder});
    set(Action::Help, {key::F1}, {pad::Back});
    set(Action::ShowFps, {key::F2});
    set(Action::Wireframe, {key::F3});
    set(Action::Sampling, {key::F4});
    set(Action::Mipmaps, {key::F5});
    set(Action::NormalMapping, {key::F6});
    set(Action::RenderedCount, {key::F8});
    set(Action::Transparency, {key::F9});
    set(Action::Ghost, {key::G});
    set(Action::Quit, {key::Escape});
    // In the order turn, drive, look x, look y. These axes are set only here: write(), read() and
    // operator== leave them out.
    b.analogue = Sticks{pad::LeftX, pad::LeftY, pad::RightX, pad::RightY};
    return b;
}

const Bindings::Sources& Bindings::screenMove(ScreenMove move) {
    // Looked up by position, so the entries must stay in the order of ScreenMove: up, down, left,
    // right, choose, back, options.
    static const std::array<Sources, ScreenMoveCount> moves = {
        Sources{{key::Up, key::W}, {pad::DpadUp}, {{pad::LeftY, Up}}},
        Sources{{key::Down, key::S}, {pad::DpadDown}, {{pad::LeftY, Down}}},
        Sources{{key::Left, key::A}, {pad::DpadLeft}, {{pad::LeftX, Up}}},
        Sources{{key::Right, key::D}, {pad::DpadRight}, {{pad::LeftX, Down}}},
        Sources{{key::Enter, key::KeypadEnter}, {pad::South}, {}},
        Sources{{key::Escape, key::Backspace}, {pad::East}, {}},
        // North is no action's on the pad; nothing else on the menu or the pause uses it.
        Sources{{key::O}, {pad::North}, {}},
    };
    return moves[indexOf(move)];
}

// Built on the first call and handed out by reference, so a change made through it is seen by
// everyone who asks later.
Bindings& Bindings::current() {
    static Bindings table = defaults();
    return table;
}

void Bindings::bindKey(Action action, int code) {
    // The code is taken from every action first, and the losers get nothing back: binding R to
    // Jump in the default table leaves SwitchVehicle without a key.
    for (Sources& sources : table) {
        auto& keys = sources.keys;
        keys.erase(std::remove(keys.begin(), keys.end(), code), keys.end());
    }
    table[indexOf(action)].keys = {code};
}

namespace {

/// In every list but `own` that holds `code`, `code` gives way to `given`.
void tradePlaces(std::array<Bindings::Sources, ActionCount>& table, std::vector<int> Bindings::Sources::*list,
                 int own, int code) {
    // With the defaults, giving Start to Jump finds it under both Pause and Confirm: each loses
    // Start and takes South, and Jump ends with Start alone.
    const std::vector<int> given = table[own].*list;
    for (int i = 0; i < ActionCount; ++i) {
        std::vector<int>& codes = table[i].*list;
        if (i == own || std::find(codes.begin(), codes.end(), code) == codes.end()) continue;
        codes.erase(std::remove(codes.begin(), codes.end(), code), codes.end());
        // `code` itself is skipped because `own` may already hold it, and would otherwise hand it
        // straight back; codes already listed are skipped to avoid duplicates.
        for (int other : given)
            if (other != code && std::find(codes.begin(), codes.end(), other) == codes.end()) codes.push_back(other);
    }
    table[own].*list = {code};
}

}  // namespace

void Bindings::swapKey(Action action, int code) { tradePlaces(table, &Sources::keys, indexOf(action), code); }

void Bindings::swapButton(Action action, int button) {
    tradePlaces(table, &Sources::buttons, indexOf(action), button);
}

std::string Bindings::write() const {
    nlohmann::json whole = nlohmann::json::object();
    for (int i = 0; i < ActionCount; ++i) {
        const Sources& sources = table[i];
        nlohmann::json axes = nlohmann::json::array();
        for (const AxisHold& hold : sources.axes) axes.push_back({{"axis", hold.axis}, {"towards", hold.towards}});
        whole[actionName(static_cast<Action>(i))] = {
            {"keys", sources.keys}, {"buttons", sources.buttons}, {"axes", axes}};
    }
    return whole.dump(2) + "\n";
}

bool Bindings::read(const std::string& text, Bindings* out, std::string* why) {
    // The last argument turns parse exceptions off: malformed text comes back as a discarded
    // value, tested next.
    const nlohmann::json whole = nlohmann::json::parse(text, nullptr, false);
    if (whole.is_discarded() || !whole.is_object()) {
        *why = "not a JSON object";
        return false;
    }
    // Filled apart from `out`, which is assigned only after the last entry has passed, so a
    // failure halfway changes nothing there.
    Bindings read = defaults();
    auto codes = [why](const nlohmann::json& entry, const char* field, const std::string& action, bool (*valid)(int),
                       std::vector<int>* into) {
        // A missing field keeps the default list, whereas an empty list clears it and leaves the
        // action without such codes.
        if (!entry.contains(field)) return true;
        const nlohmann::json& list = entry[field];
        if (!list.is_array()) {
            *why = action + ": " + field + " is not a list";
            return false;
        }
        into->clear();
        for (const nlohmann::json& code : list) {
            if (!code.is_number_integer() || !valid(code.get<int>())) {
                *why = action + ": " + field + " holds " + code.dump() + ", which is no code of the game's";
                return false;
            }
            into->push_back(code.get<int>());
        }
        return true;
    };
    for (auto item = whole.begin(); item != whole.end(); ++item) {
        Action action;
        if (!actionNamed(item.key(), &action)) {
            *why = "no action is called \"" + item.key() + "\"";
            return false;
        }
        const nlohmann::json& entry = item.value();
        if (!entry.is_object()) {
            *why = item.key() + ": not an object";
            return false;
        }
        Sources& sources = read.table[indexOf(action)];
        if (!codes(entry, "keys", item.key(), validKey, &sources.keys) ||
            !codes(entry, "buttons", item.key(), validButton, &sources.buttons))
            return false;
        if (entry.contains("axes")) {
            const nlohmann::json& axes = entry["axes"];
            if (!axes.is_array()) {
                *why = item.key() + ": axes is not a list";
                return false;
            }
            sources.axes.clear();
            for (const nlohmann::json& hold : axes) {
                // The order matters: presence and type are checked before each value is fetched,
                // since get() throws on a value of the wrong type.
                const bool good = hold.is_object() && hold.contains("axis") && hold["axis"].is_number_integer() &&
                                  validAxis(hold["axis"].get<int>()) && hold.contains("towards") &&
                                  hold["towards"].is_number() &&
                                  (hold["towards"].get<float>() == Up || hold["towards"].get<float>() == Down);
                if (!good) {
                    *why = item.key() + ": the stick direction " + hold.dump() + " is not one of the game's";
                    return false;
                }
                sources.axes.push_back({hold["axis"].get<int>(), hold["towards"].get<float>()});
            }
        }
    }
    *out = read;
    return true;
}
