/*
 * Turns the settings into JSON text and back, and keeps that text in a file that is locked while
 * it is changed. Loading starts from the defaults, parses the file's text over them entry by
 * entry, and sets a damaged file aside before the good entries are saved again. The text last read
 * or written stays in `kept`, and writing merges its unknown entries back in. Saving stops for
 * good once a step fails, through the `writing` flag. A new setting needs its key, its check in
 * read(), its line in write() and its place in sameChoices().
 */
#include "base/Settings.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/SafeFile.h"

namespace {

/// Keeps the entries in the order written: ours first, as a player reads them, then those of other games.
using Json = nlohmann::ordered_json;

// Reading accepts any whole number from 1 up, so a file marked 2 is still read entry by entry, and
// the next save marks it 1.
constexpr int FormatVersion = 1;
/// A settings file is a couple of kilobytes, most of it the bindings; one far larger is not ours.
constexpr std::size_t MaxFileBytes = 256 * 1024;
/// The sensitivity is written to two places, so that the file reads 0.35 rather than the float's 0.3499999940395355.
constexpr double SensitivityStep = 100.0;

const char* const VersionKey = "version";
const char* const MusicKey = "music-volume";
const char* const EffectsKey = "effects-volume";
const char* const SensitivityKey = "look-sensitivity";
const char* const InvertKey = "invert-look";
const char* const ScaleKey = "render-scale";
const char* const CameraKey = "camera";
const char* const HelpKey = "show-help-at-start";
const char* const FpsKey = "show-frame-rate";
const char* const GhostKey = "show-ghost";
const char* const BindingsKey = "bindings";

// An empty list means no damage, which is what load() tests for, so a reason must never be empty.
void addReason(std::string& reasons, const std::string& reason) {
    if (!reasons.empty()) reasons += ", ";
    reasons += reason;
}

}  // namespace

// Leaves `out` untouched when the whole text is refused. Otherwise `out` is replaced in one go at
// the end, with only its path and `writing` carried over.
std::string Settings::read(const std::string& text, Settings* out, bool* wholeFile) {
    *wholeFile = true;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) return "empty";
    // Without exceptions: a text that is not JSON comes back as a discarded value.
    const Json file = Json::parse(text, nullptr, false);
    if (file.is_discarded()) return "not JSON, or cut short";
    // Only an object is searched, and the test below checks for one before it looks at `version`,
    // so the iterator is never followed when there is no entry.
    const auto version = file.is_object() ? file.find(VersionKey) : file.end();
    // Every settings file names its format; another program's JSON object does not.
    if (!file.is_object() || version == file.end() || !version->is_number_integer() || *version < 1)
        return "not a settings file";
    *wholeFile = false;

    Settings read;
    read.path = out->path;
    read.writing = out->writing;
    // The whole object is kept, damaged entries too; write() later skips those whose keys it has
    // written itself.
    read.kept = file.dump();
    std::string damaged;
    // Each known entry: absent keeps the default; present but not a value of the setting's is named and keeps
    // the default too.
    auto entry = [&](const char* key, bool (*good)(const Json&), auto take, const char* expected) {
        const auto value = file.find(key);
        if (value == file.end()) return;
        // For example, a music-volume of 150 fails the check, adds "music-volume is 150, not a
        // whole number from 0 to 100" and leaves the volume at 100.
        if (good(*value))
            take(*value);
        else
            addReason(damaged, std::string(key) + " is " + value->dump() + ", not " + expected);
    };
    // The type is tested before the range, so "50" in quotes and 50.0 are both refused.
    auto volume = [](const Json& v) { return v.is_number_integer() && v >= 0 && v <= MaxVolume; };
    auto boolean = [](const Json& v) { return v.is_boolean(); };
    entry(MusicKey, volume, [&](const Json& v) { read.musicVolume = v.get<int>(); }, "a whole number from 0 to 100");
    entry(EffectsKey, volume, [&](const Json& v) { read.effectsVolume = v.get<int>(); }, "a whole number from 0 to 100");
    entry(SensitivityKey,
          [](const Json& v) {
              // The slack lets the limits themselves through: 0.1f widened to double is about
              // 0.1000000015, so a plain 0.1 from the file would otherwise fall just below the
              // minimum.
              return v.is_number() && std::isfinite(v.get<double>()) && v.get<double>() >= MinLookSensitivity - 1e-6 &&
                     v.get<double>() <= MaxLookSensitivity + 1e-6;
          },
          [&](const Json& v) { read.lookSensitivity = v.get<float>(); }, "a number from 0.1 to 4");
    entry(InvertKey, boolean, [&](const Json& v) { read.invertLook = v.get<bool>(); }, "true or false");
    entry(ScaleKey,
          [](const Json& v) {
              // The number 0 is refused although ScaleAuto has that value; only the word selects
              // it, so the cast below meets just 100, 75 or 50.
              return (v.is_string() && v == "auto") || (v.is_number_integer() && (v == 100 || v == 75 || v == 50));
          },
          [&](const Json& v) { read.renderScale = v.is_string() ? ScaleAuto : static_cast<RenderScale>(v.get<int>()); },
          "\"auto\", 100, 75 or 50");
    entry(CameraKey, [](const Json& v) { return v.is_string() && (v == "follow" || v == "behind"); },
          [&](const Json& v) { read.camera = v == "behind" ? CameraBehind : CameraFollow; }, "\"follow\" or \"behind\"");
    entry(HelpKey, boolean, [&](const Json& v) { read.showHelpAtStart = v.get<bool>(); }, "true or false");
    entry(FpsKey, boolean, [&](const Json& v) { read.showFps = v.get<bool>(); }, "true or false");
    entry(GhostKey, boolean, [&](const Json& v) { read.showGhost = v.get<bool>(); }, "true or false");
    const auto bindings = file.find(BindingsKey);
    if (bindings != file.end()) {
        std::string why;
        if (!bindings->is_object())
            addReason(damaged, std::string(BindingsKey) + " is not an object");
        else if (!Bindings::read(bindings->dump(), &read.bindings, &why))
            addReason(damaged, std::string(BindingsKey) + ": " + why);
    }
    *out = read;
    return damaged;
}

// Our entries go in first and win over kept ones of the same name: with {"version": 2,
// "music-volume": 30, "x": 5} kept, only x is added.
std::string Settings::write() const {
    Json file = Json::object();
    file[VersionKey] = FormatVersion;
    file[MusicKey] = musicVolume;
    file[EffectsKey] = effectsVolume;
    // A float 0.35 times 100 is 34.9999994, which rounds to 35 and is written as 0.35.
    file[SensitivityKey] = std::round(lookSensitivity * SensitivityStep) / SensitivityStep;
    file[InvertKey] = invertLook;
    if (renderScale == ScaleAuto)
        file[ScaleKey] = "auto";
    else
        file[ScaleKey] = static_cast<int>(renderScale);
    file[CameraKey] = camera == CameraBehind ? "behind" : "follow";
    file[HelpKey] = showHelpAtStart;
    file[FpsKey] = showFps;
    file[GhostKey] = showGhost;
    // Parsed again so that the bindings nest as an object instead of standing as one quoted
    // string.
    file[BindingsKey] = Json::parse(bindings.write());
    // What another version of the game wrote stays, after ours.
    const Json other = Json::parse(kept, nullptr, false);
    if (other.is_object())
        for (auto item = other.begin(); item != other.end(); ++item)
            if (!file.contains(item.key())) file[item.key()] = item.value();
    return file.dump(2) + "\n";
}

Settings Settings::load(const std::string& folder, bool fromDefaults) {
    Settings settings;
    if (folder.empty()) {
        settings.writing = false;
        return settings;
    }
    settings.path = folder + "/settings.json";
    // `kept` is still "{}" here, so the next save also drops the old file's unknown entries.
    if (fromDefaults) return settings;

    SafeFile file(settings.path);
    std::string text;
    std::string why;
    bool wholeFile = true;
    const SafeFile::ReadResult result = file.read(text, MaxFileBytes);
    if (result == SafeFile::Missing) return settings;
    // When the read itself fails, `wholeFile` stays true and the file is treated as refused
    // outright.
    why = result == SafeFile::Read ? read(text, &settings, &wholeFile) : SafeFile::readFault(result, "settings file");
    if (why.empty()) return settings;

    // Set aside under the lock, so that another game writing its settings at this moment is not undone.
    const std::string aside = settings.path + ".bad";
    const bool locked = file.lock();
    // A refused file is moved away; one with some good entries is only copied, so it stays in
    // place until save() replaces it.
    const bool setAside = locked && (wholeFile ? file.moveTo(aside) : SafeFile(aside).replace(text));
    // save() takes the lock through a SafeFile of its own, so this one lets go first.
    file.unlock();
    if (wholeFile)
        std::fprintf(stderr, "Tonalwayfarer: %s was damaged (%s); %s and the settings start from the defaults\n",
                     settings.path.c_str(), why.c_str(), setAside ? ("it is kept as " + aside).c_str() : "it stays");
    else
        std::fprintf(stderr, "Tonalwayfarer: %s had damaged entries (%s); they take their defaults, the others are "
                             "kept, and %s\n", settings.path.c_str(), why.c_str(),
                     setAside ? ("the file as it was is kept as " + aside).c_str() : "the file stays as it was");
    // The good entries, with defaults where the damaged ones stood, go back into place, so that the line is not
    // written again at every start.
    if (!wholeFile && setAside) settings.save();
    return settings;
}

bool Settings::save() {
    if (!writing || path.empty()) return false;
    // The message reads errno as the failed step left it, so no other call may come between that
    // step and this one.
    const auto giveUp = [this](const char* step) {
        std::fprintf(stderr, "Tonalwayfarer: the settings cannot be kept in %s (%s: %s); the game plays on without "
                             "keeping them\n", path.c_str(), step, std::strerror(errno));
        writing = false;
        return false;
    };
    SafeFile file(path);
    if (!file.makeFolder()) return giveUp("creating the folder");
    if (!file.lock()) return giveUp("opening settings.json.lock");
    const std::string text = write();
    if (!file.replace(text)) return giveUp("writing settings.json");
    // Updated only after the file was replaced, so `kept` matches what is on disk.
    kept = Json::parse(text).dump();
    return true;
}

// Closes the gaps in place: "game --reset-settings --x" becomes "game --x" with argc 2, and a
// repeated flag goes too.
bool Settings::resetFromCommandLine(int& argc, char** argv) {
    if (argc < 1) return false;
    bool asked = false;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--reset-settings") == 0)
            asked = true;
        else
            argv[kept++] = argv[i];
    }
    // Needs the slot at argv[argc], which main's array has, for when nothing was removed.
    argv[kept] = nullptr;
    argc = kept;
    return asked;
}

// Sensitivities are compared exactly, so 0.354 and 0.35 differ here although both are written as
// 0.35.
bool Settings::sameChoices(const Settings& other) const {
    return musicVolume == other.musicVolume && effectsVolume == other.effectsVolume &&
           lookSensitivity == other.lookSensitivity && invertLook == other.invertLook &&
           renderScale == other.renderScale && camera == other.camera && showHelpAtStart == other.showHelpAtStart &&
           showFps == other.showFps && showGhost == other.showGhost && bindings == other.bindings;
}
