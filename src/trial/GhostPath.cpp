/*
 * Stores a run as one sample per clock reading, so the reading is the index into the vector and no
 * time is kept beside a sample. record() upholds that by filling gaps, and at() relies on it for
 * lookups. For disk, encode() lays out a 16-byte header and 18 bytes per sample, built from the
 * little-endian helpers, and decode() undoes this with checks before anything reaches the path.
 * save() and load() wrap that pair in SafeFile calls and turn failures into a line on stderr and a
 * false result.
 */
#include "trial/GhostPath.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/SafeFile.h"

namespace {

const char Magic[8] = {'T', 'W', 'G', 'H', 'O', 'S', 'T', '\0'};
/// Farther from the course's centre than any room reaches: a sample out there comes from a damaged file (a fall
/// respawns the vehicle long before).
constexpr float FarthestPlace = 10000.0f;
/// A heading turned this far would take days of holding a turn key.
constexpr float LargestTurn = 1.0e6f;

void putWord(std::string& bytes, std::uint32_t word) {
    // Lowest byte first by shifting, so the file is the same whatever the machine's byte order:
    // 216001 (0x00034BC1) becomes C1 4B 03 00.
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((word >> shift) & 0xffu));
}

void putFloat(std::string& bytes, float value) {
    std::uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    putWord(bytes, word);
}

std::uint32_t wordAt(const std::string& bytes, std::size_t at) {
    std::uint32_t word = 0;
    // Goes through unsigned char because plain char may be signed: a byte such as C1 would
    // otherwise widen to a negative value and overwrite the higher bits. The caller must have
    // checked that four bytes exist from `at` on.
    for (int i = 3; i >= 0; --i) word = (word << 8) | static_cast<unsigned char>(bytes[at + i]);
    return word;
}

float floatAt(const std::string& bytes, std::size_t at) {
    const std::uint32_t word = wordAt(bytes, at);
    float value;
    std::memcpy(&value, &word, sizeof value);
    return value;
}

bool isPlace(float coordinate) { return std::isfinite(coordinate) && std::fabs(coordinate) <= FarthestPlace; }

std::string pathIn(const std::string& folder) { return folder + "/" + GhostPath::FileName; }

}  // namespace

void GhostPath::reserve() { samples.reserve(ReservedSamples); }

void GhostPath::record(long long steps, const Sample& sample) {
    if (steps < 0 || tooLong) return;
    // The last reading accepted is MaxSamples - 1, 216000 steps. Past it the whole path is
    // dropped, and tooLong makes later calls return at once until clear().
    if (steps >= static_cast<long long>(MaxSamples)) {
        tooLong = true;
        samples.clear();
        return;
    }
    const std::size_t index = static_cast<std::size_t>(steps);
    // The steps the clock skipped stand where the world stood still: at the last sample, or at this first one.
    const Sample filler = samples.empty() ? sample : samples.back();
    if (index < samples.size()) return;
    while (samples.size() < index) samples.push_back(filler);
    // The vector now holds exactly `index` samples, so this one lands at samples[index]. With 100
    // samples and a reading of 160, slots 100 to 159 repeat sample 99 and the new one becomes
    // number 160.
    samples.push_back(sample);
}

// The pointer leads into the vector, so it is good only until the path is next changed.
const GhostPath::Sample* GhostPath::at(long long steps) const {
    if (samples.empty()) return nullptr;
    if (steps <= 0) return &samples.front();
    if (steps >= static_cast<long long>(samples.size())) return &samples.back();
    return &samples[static_cast<std::size_t>(steps)];
}

std::string GhostPath::encode() const {
    std::string bytes(Magic, sizeof Magic);
    bytes.reserve(HeaderBytes + samples.size() * SampleBytes);
    putWord(bytes, FormatVersion);
    putWord(bytes, static_cast<std::uint32_t>(samples.size()));
    // Written field by field, since the struct's padding in memory would not match SampleBytes. An
    // empty path gives a bare header, which decode() refuses.
    for (const Sample& sample : samples) {
        putFloat(bytes, sample.x);
        putFloat(bytes, sample.y);
        putFloat(bytes, sample.z);
        putFloat(bytes, sample.turnAngle);
        bytes.push_back(static_cast<char>(sample.vehicle));
        bytes.push_back(static_cast<char>(sample.room));
    }
    return bytes;
}

std::string GhostPath::decode(const std::string& bytes) {
    clear();
    if (bytes.empty()) return "empty";
    if (bytes.size() < HeaderBytes) return "cut short";
    if (std::memcmp(bytes.data(), Magic, sizeof Magic) != 0) return "not a ghost file";
    const std::uint32_t version = wordAt(bytes, 8);
    if (version != FormatVersion)
        return "version " + std::to_string(version) + ", where this game reads version " +
               std::to_string(FormatVersion);
    const std::uint32_t count = wordAt(bytes, 12);
    if (count == 0) return "no samples";
    if (count > MaxSamples) return "a run longer than an hour";
    // The size must match exactly, 52 bytes for two samples, and is checked before the vector is
    // allocated. This also keeps every read in the loop below within `bytes`.
    if (bytes.size() != HeaderBytes + count * SampleBytes)
        return std::to_string(count) + " samples in " + std::to_string(bytes.size()) + " bytes";
    // Filled apart from the path and swapped in only after the last sample passes, so a refusal
    // halfway leaves the path empty as clear() made it.
    std::vector<Sample> read(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = HeaderBytes + i * SampleBytes;
        Sample& sample = read[i];
        sample.x = floatAt(bytes, at);
        sample.y = floatAt(bytes, at + 4);
        sample.z = floatAt(bytes, at + 8);
        sample.turnAngle = floatAt(bytes, at + 12);
        sample.vehicle = static_cast<std::uint8_t>(bytes[at + 16]);
        sample.room = static_cast<std::uint8_t>(bytes[at + 17]);
        if (!isPlace(sample.x) || !isPlace(sample.y) || !isPlace(sample.z))
            return "sample " + std::to_string(i) + " lies nowhere on the course";
        if (!std::isfinite(sample.turnAngle) || std::fabs(sample.turnAngle) > LargestTurn)
            return "sample " + std::to_string(i) + " has no heading";
        if (sample.vehicle > Droid) return "sample " + std::to_string(i) + " drives no vehicle of the game";
        if (sample.room > 1) return "sample " + std::to_string(i) + " is in no room of the game";
    }
    samples.swap(read);
    return "";
}

bool GhostPath::save(const std::string& folder) const {
    SafeFile file(pathIn(folder));
    const char* step = nullptr;
    if (!file.makeFolder())
        step = "creating the folder";
    else if (!file.lock())
        step = "opening ghost.bin.lock";
    else if (!file.replace(encode()))
        step = "writing ghost.bin";
    if (!step) return true;
    std::fprintf(stderr, "Tonalwayfarer: the best run's ghost cannot be kept in %s (%s: %s)\n", folder.c_str(), step,
                 std::strerror(errno));
    return false;
}

bool GhostPath::load(const std::string& folder) {
    clear();
    const std::string path = pathIn(folder);
    std::string bytes;
    std::string why;
    const SafeFile::ReadResult result = SafeFile(path).read(bytes, HeaderBytes + MaxSamples * SampleBytes);
    if (result == SafeFile::Missing) return false;
    why = result == SafeFile::Read ? decode(bytes) : SafeFile::readFault(result, "ghost file");
    if (why.empty()) return true;
    clear();
    // Left where it is: the next best run writes a good ghost in its place.
    std::fprintf(stderr, "Tonalwayfarer: %s is no ghost this game can replay (%s); the game plays on without it\n",
                 path.c_str(), why.c_str());
    return false;
}
