#pragma once
// One whole run's path for the ghost: where the driven vehicle stood after each step of the run clock, which
// vehicle it was and in which room, and the small binary file it is kept in (ghost.bin beside the records).
// Owns its samples; knows nothing of GL or of the world.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class GhostPath {
public:
    enum Vehicle : std::uint8_t { Character = 0, Droid = 1 };
    /// The placement a vehicle is drawn with at one clock step: its body's origin and its heading (the body
    /// never tips; the heading lives in the Transform alone).
    struct Sample {
        float x = 0.0f, y = 0.0f, z = 0.0f;
        float turnAngle = 0.0f;
        std::uint8_t vehicle = Character;
        std::uint8_t room = 0;  ///< GameInformation::stage: 0 the rock room, 1 the classical room
    };

    static constexpr const char* FileName = "ghost.bin";
    static constexpr std::uint32_t FormatVersion = 1;
    /// Bytes of the header: the magic, the version and the sample count.
    static constexpr std::size_t HeaderBytes = 16;
    /// Bytes of one sample on file: four little-endian float32 and two bytes.
    static constexpr std::size_t SampleBytes = 18;
    /// An hour of steps: a slower run keeps no ghost, and a larger file is not ours and is not read whole.
    static constexpr std::size_t MaxSamples = 60 * 60 * 60 + 1;
    /// Ten minutes of steps, reserved before a run so that recording allocates nothing while the world steps.
    static constexpr std::size_t ReservedSamples = 10 * 60 * 60 + 1;

    /// Reserves room for a long run, so that recording allocates nothing while the world steps.
    void reserve();
    /// The sample after the step that left the run clock at `steps`. A clock that jumped (the bad-note pause's
    /// second) gets the last sample repeated over the steps it skipped, as the world stood still; the first
    /// sample also stands for reading 0. A reading the path has passed already changes nothing: a new run's
    /// path is a new GhostPath. A path that would outgrow MaxSamples stops and is marked too long.
    void record(long long steps, const Sample& sample);
    /// The sample to show at clock reading `steps`: the first one before the clock starts, the last one once
    /// the run is over. Null for an empty path.
    const Sample* at(long long steps) const;
    /// The run's whole time in clock steps (the sample at reading N is the last); -1 for an empty path.
    long long runSteps() const { return samples.empty() ? -1 : static_cast<long long>(samples.size()) - 1; }
    void clear() { samples.clear(); tooLong = false; }

    /// The file's bytes: "TWGHOST" and a zero byte, the version and the sample count as little-endian uint32,
    /// then the samples.
    std::string encode() const;
    /// Reads `bytes` in place of the path; "" when they are a ghost file, else why not, the path then empty.
    std::string decode(const std::string& bytes);

    /// Writes the path to `folder`/ghost.bin, whole, under the file's lock (see SafeFile). False after one line
    /// on the error stream when it cannot be written; the file is then as it was.
    bool save(const std::string& folder) const;
    /// Reads `folder`/ghost.bin. A missing file gives an empty path quietly; a damaged or foreign one (or a
    /// folder, a huge file) one line on the error stream and an empty path. True when a path was read.
    bool load(const std::string& folder);

    std::vector<Sample> samples;  ///< samples[i]: the placement at clock reading i
    bool tooLong = false;         ///< the run outgrew MaxSamples: it keeps no ghost
};
