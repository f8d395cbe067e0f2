#include "trial/Records.h"

#include <nlohmann/json.hpp>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "platform/SafeFile.h"

namespace {

/// Keeps the keys in the order written, so that the file reads like --records prints it.
using Json = nlohmann::ordered_json;

constexpr int FormatVersion = 1;
/// A records file is a few hundred bytes; one far larger is not ours and is not read whole.
constexpr std::size_t MaxFileBytes = 64 * 1024;
/// No room takes a day: a longer time comes from a broken clock or a hand-edited file.
constexpr double LongestTime = 24.0 * 60.0 * 60.0;

const char* const KindKeys[Records::KindCount] = {"game", "rock", "classical"};
const char* const KindNames[Records::KindCount] = {"whole game", "rock room", "classical room"};

bool isVehicle(const std::string& vehicle) { return vehicle == "character" || vehicle == "droid"; }

bool isDay(const std::string& day) {
    if (day.size() != 10 || day[4] != '-' || day[7] != '-') return false;
    for (int i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (day[i] < '0' || day[i] > '9') return false;
    const int month = (day[5] - '0') * 10 + (day[6] - '0');
    const int dayOfMonth = (day[8] - '0') * 10 + (day[9] - '0');
    return month >= 1 && month <= 12 && dayOfMonth >= 1 && dayOfMonth <= 31;
}

/// `a` beats `b`: a faster time, or the same time set on an earlier day (the first to get there keeps it).
bool beats(const Records::Entry& a, const Records::Entry& b) {
    if (!a.held) return false;
    if (!b.held) return true;
    return a.seconds < b.seconds || (a.seconds == b.seconds && a.date < b.date);
}

/// Why `value` is no entry, or "" when it is one, then put into `entry`.
std::string readEntry(const Json& value, Records::Entry& entry) {
    if (!value.is_object()) return "not an entry";
    const auto seconds = value.find("seconds");
    const auto vehicle = value.find("vehicle");
    const auto date = value.find("date");
    if (seconds == value.end() || !seconds->is_number()) return "no time";
    if (!Records::isTime(seconds->get<double>())) return "a time no run takes";
    if (vehicle == value.end() || !vehicle->is_string() || !isVehicle(vehicle->get<std::string>()))
        return "no vehicle of the game";
    if (date == value.end() || !date->is_string() || !isDay(date->get<std::string>())) return "no date";
    entry.held = true;
    entry.seconds = seconds->get<double>();
    entry.vehicle = vehicle->get<std::string>();
    entry.date = date->get<std::string>();
    return "";
}

/// What the text of a records file holds: its good entries, and what was refused.
struct FileReading {
    Records::Entry entries[Records::KindCount];
    std::string fault;    ///< why the whole file is refused, or ""
    std::string dropped;  ///< the entries refused and why, or ""
};

FileReading readText(const std::string& text) {
    FileReading reading;
    if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
        reading.fault = "empty";
        return reading;
    }
    // Without exceptions: a text that is not JSON comes back as a discarded value.
    const Json file = Json::parse(text, nullptr, false);
    const auto version = file.is_object() ? file.find("version") : file.end();
    if (file.is_discarded())
        reading.fault = "not JSON, or cut short";
    else if (!file.is_object() || version == file.end())
        reading.fault = "not a records file";
    else if (!version->is_number_integer())
        reading.fault = "no version number";
    else if (*version != FormatVersion)
        reading.fault = "version " + version->dump() + ", where this game reads version 1";
    if (!reading.fault.empty()) return reading;
    for (int kind = 0; kind < Records::KindCount; ++kind) {
        const auto value = file.find(KindKeys[kind]);
        if (value == file.end() || value->is_null()) continue;
        const std::string why = readEntry(*value, reading.entries[kind]);
        if (why.empty()) continue;
        reading.entries[kind] = Records::Entry{};
        if (!reading.dropped.empty()) reading.dropped += ", ";
        reading.dropped += std::string(KindNames[kind]) + ": " + why;
    }
    return reading;
}

std::string writeText(const Records::Entry (&entries)[Records::KindCount]) {
    Json file = Json::object();
    file["version"] = FormatVersion;
    for (int kind = 0; kind < Records::KindCount; ++kind) {
        const Records::Entry& entry = entries[kind];
        if (!entry.held) continue;
        Json value = Json::object();
        value["seconds"] = entry.seconds;
        value["vehicle"] = entry.vehicle;
        value["date"] = entry.date;
        file[KindKeys[kind]] = value;
    }
    return file.dump(2) + "\n";
}

std::string describeTime(double seconds) {
    // Hundredths rounded down, as the run clock shows them in play, so a time reads the same on both.
    const long long hundredths = static_cast<long long>(std::floor(seconds * 100.0 + 1e-6));
    const long long hours = hundredths / 360000, minutes = hundredths / 6000 % 60;
    const long long wholeSeconds = hundredths / 100 % 60, rest = hundredths % 100;
    char text[32];
    if (hours > 0)
        std::snprintf(text, sizeof text, "%lld:%02lld:%02lld.%02lld", hours, minutes, wholeSeconds, rest);
    else
        std::snprintf(text, sizeof text, "%lld:%02lld.%02lld", minutes, wholeSeconds, rest);
    return text;
}

}  // namespace

Records::Records(const std::string& folder) : folder(folder), path(folder.empty() ? "" : folder + "/records.json") {
    if (folder.empty()) return;
    std::string text;
    const SafeFile::ReadResult result = SafeFile(path).read(text, MaxFileBytes);
    if (result == SafeFile::Missing) return;
    if (result == SafeFile::Read) {
        const FileReading reading = readText(text);
        if (reading.fault.empty() && reading.dropped.empty()) {
            for (int kind = 0; kind < KindCount; ++kind) best[kind] = reading.entries[kind];
            return;
        }
    }
    // Damaged: set aside under the lock, as keep() does, so that a game writing at this moment keeps its records.
    // With nothing offered yet, keep() only sets the file aside, or writes its good entries back.
    keep();
}

void Records::offer(Kind kind, double seconds, const std::string& vehicle, const std::string& date) {
    if (!keeping || kind < 0 || kind >= KindCount || !isTime(seconds) || !isVehicle(vehicle) || !isDay(date)) return;
    Entry candidate;
    candidate.held = true;
    candidate.seconds = seconds;
    candidate.vehicle = vehicle;
    candidate.date = date;
    if (beats(candidate, best[kind])) best[kind] = candidate;
}

void Records::keep() {
    if (!keeping) return;
    keeping = false;  // until the write is through: every way out below but the last is a failure
    if (folder.empty()) {
        std::fprintf(stderr, "Tonalwayfarer: no folder for the records (neither XDG_DATA_HOME nor HOME names one); "
                             "the game plays on without them\n");
        return;
    }
    const auto giveUp = [this](const char* step) {
        std::fprintf(stderr, "Tonalwayfarer: the records cannot be kept in %s (%s: %s); the game plays on without them\n",
                     folder.c_str(), step, std::strerror(errno));
    };
    SafeFile file(path);
    if (!file.makeFolder()) return giveUp("creating the folder");
    if (!file.lock()) return giveUp("opening records.json.lock");

    // What the file holds now, under the lock: another game may have written since this one read it.
    Entry onFile[KindCount];
    bool rewrite = false;
    std::string text;
    const SafeFile::ReadResult result = file.read(text, MaxFileBytes);
    FileReading reading;
    if (result == SafeFile::Read)
        reading = readText(text);
    else
        reading.fault = SafeFile::readFault(result, "records file");
    const std::string aside = path + ".bad";
    if (!reading.fault.empty()) {
        if (!file.moveTo(aside)) return giveUp("setting the damaged records.json aside");
        std::fprintf(stderr, "Tonalwayfarer: %s was damaged (%s); it is kept as %s and the records start afresh\n",
                     path.c_str(), reading.fault.c_str(), aside.c_str());
    } else if (!reading.dropped.empty()) {
        // The good entries stay; a copy of the whole file keeps what was dropped, and the file is never missing.
        if (!SafeFile(aside).replace(text)) return giveUp("keeping a copy of the damaged records.json");
        std::fprintf(stderr, "Tonalwayfarer: %s had damaged entries (%s); they are dropped, the others kept, and "
                     "the file as it was is kept as %s\n", path.c_str(), reading.dropped.c_str(), aside.c_str());
        rewrite = true;
    }
    if (reading.fault.empty())
        for (int kind = 0; kind < KindCount; ++kind) onFile[kind] = reading.entries[kind];

    Entry merged[KindCount];
    for (int kind = 0; kind < KindCount; ++kind) {
        rewrite = rewrite || beats(best[kind], onFile[kind]);
        merged[kind] = beats(best[kind], onFile[kind]) ? best[kind] : onFile[kind];
    }
    if (rewrite && !file.replace(writeText(merged))) return giveUp("writing records.json");
    for (int kind = 0; kind < KindCount; ++kind) best[kind] = merged[kind];
    keeping = true;
}

void Records::absorb(const Records& kept) {
    for (int kind = 0; kind < KindCount; ++kind)
        if (beats(kept.best[kind], best[kind])) best[kind] = kept.best[kind];
    keeping = keeping && kept.keeping;
}

std::string Records::describe() const {
    std::string text = path.empty() ? "No folder for the records: neither XDG_DATA_HOME nor HOME names one.\n"
                                    : "Records in " + path + ":\n";
    for (int kind = 0; kind < KindCount; ++kind) {
        char line[128];
        const Entry& entry = best[kind];
        if (entry.held)
            std::snprintf(line, sizeof line, "  %-16s %11s  %-9s  %s\n", KindNames[kind],
                          describeTime(entry.seconds).c_str(), entry.vehicle.c_str(), entry.date.c_str());
        else
            std::snprintf(line, sizeof line, "  %-16s %11s\n", KindNames[kind], "none yet");
        text += line;
    }
    return text;
}

std::string Records::today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    char day[16] = "";
    if (localtime_r(&now, &local)) std::strftime(day, sizeof day, "%Y-%m-%d", &local);
    return day;
}

bool Records::isTime(double seconds) { return std::isfinite(seconds) && seconds > 0.0 && seconds <= LongestTime; }
