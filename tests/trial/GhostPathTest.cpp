// The ghost's path: how a run's steps become samples, the file they are kept in, and what a damaged or foreign
// ghost file turns into.
#include "trial/GhostPath.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>
#include <string>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

GhostPath::Sample sampleAt(float x, float turn, std::uint8_t vehicle = GhostPath::Character, std::uint8_t room = 0) {
    GhostPath::Sample sample;
    sample.x = x;
    sample.y = 0.25f * x;
    sample.z = -x;
    sample.turnAngle = turn;
    sample.vehicle = vehicle;
    sample.room = room;
    return sample;
}

bool same(const GhostPath::Sample& a, const GhostPath::Sample& b) {
    return std::memcmp(&a.x, &b.x, sizeof a.x) == 0 && std::memcmp(&a.y, &b.y, sizeof a.y) == 0 &&
           std::memcmp(&a.z, &b.z, sizeof a.z) == 0 &&
           std::memcmp(&a.turnAngle, &b.turnAngle, sizeof a.turnAngle) == 0 && a.vehicle == b.vehicle &&
           a.room == b.room;
}

void expectSamePath(const GhostPath& read, const GhostPath& written) {
    ASSERT_EQ(read.samples.size(), written.samples.size());
    for (std::size_t i = 0; i < read.samples.size(); ++i) EXPECT_TRUE(same(read.samples[i], written.samples[i])) << i;
}

/// A short run: driving in the rock room, a bad note's second, the droid after an R switch, then the classical
/// room; the heading carries digits a float32 keeps only when it is written bit for bit.
GhostPath shortRun() {
    GhostPath path;
    path.reserve();
    for (int step = 1; step <= 20; ++step) path.record(step, sampleAt(-2.0f + 0.013f * step, 0.1f * step + 1e-7f));
    path.record(81, sampleAt(-2.0f, 0.0f));
    for (int step = 82; step <= 90; ++step) path.record(step, sampleAt(0.7f * step, -3.3f, GhostPath::Droid));
    for (int step = 91; step <= 95; ++step) path.record(step, sampleAt(-2.0f, 0.5f, GhostPath::Droid, 1));
    return path;
}

using testsupport::readFile;

using testsupport::lineCount;

void putWordAt(std::string& bytes, std::size_t at, std::uint32_t word) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>((word >> (8 * i)) & 0xffu);
}

void putFloatAt(std::string& bytes, std::size_t at, float value) {
    std::uint32_t word;
    std::memcpy(&word, &value, sizeof word);
    putWordAt(bytes, at, word);
}

}  // namespace

TEST(GhostPathTest, RecordsOneSampleForEachReadingOfTheRunClock) {
    const GhostPath path = shortRun();
    ASSERT_EQ(path.runSteps(), 95);
    // Reading 0 (before the first step) stands at the first sample.
    EXPECT_TRUE(same(path.samples[0], path.samples[1]));
    EXPECT_TRUE(same(path.samples[7], sampleAt(-2.0f + 0.013f * 7, 0.7f + 1e-7f)));
    // The bad note's second: the world stood still where the last step left it.
    for (int step = 21; step <= 80; ++step) EXPECT_TRUE(same(path.samples[step], path.samples[20])) << step;
    EXPECT_TRUE(same(path.samples[81], sampleAt(-2.0f, 0.0f)));
    EXPECT_EQ(path.samples[85].vehicle, GhostPath::Droid);
    EXPECT_EQ(path.samples[93].room, 1);

    // Shown before the clock starts and after the run ends: its start, then its finish.
    EXPECT_EQ(path.at(-5), &path.samples.front());
    EXPECT_EQ(path.at(0), &path.samples.front());
    EXPECT_EQ(path.at(42), &path.samples[42]);
    EXPECT_EQ(path.at(500), &path.samples.back());
    EXPECT_EQ(GhostPath().at(3), nullptr);
}

// A path never takes a clock's reading for a new run's: a new run is a new path (the time trial's Run). A reading
// it has passed, the first step's included, changes nothing, and recording into the reserved room allocates
// nothing.
TEST(GhostPathTest, AReadingThePathHasPassedChangesNothing) {
    GhostPath path = shortRun();
    const GhostPath before = path;
    const std::size_t room = path.samples.capacity();
    path.record(1, sampleAt(5.0f, 2.0f));
    path.record(40, sampleAt(6.0f, 2.0f));
    path.record(95, sampleAt(7.0f, 2.0f));
    ASSERT_EQ(path.runSteps(), before.runSteps());
    for (std::size_t i = 0; i < path.samples.size(); ++i) EXPECT_TRUE(same(path.samples[i], before.samples[i])) << i;
    path.record(96, sampleAt(8.0f, 2.0f));
    EXPECT_EQ(path.runSteps(), 96);
    EXPECT_EQ(path.samples.capacity(), room);
    EXPECT_GE(room, GhostPath::ReservedSamples);
}

TEST(GhostPathTest, ARunOverAnHourKeepsNoPath) {
    GhostPath path = shortRun();
    path.record(static_cast<long long>(GhostPath::MaxSamples), sampleAt(1.0f, 0.0f));
    EXPECT_TRUE(path.tooLong);
    EXPECT_TRUE(path.samples.empty());
    path.record(static_cast<long long>(GhostPath::MaxSamples) + 1, sampleAt(1.0f, 0.0f));
    EXPECT_TRUE(path.samples.empty());
}

TEST(GhostPathTest, TheFileHoldsThePathBitForBit) {
    const GhostPath written = shortRun();
    const std::string bytes = written.encode();
    // The layout readers on any machine rely on: magic, version 1 and the count as little-endian words.
    ASSERT_EQ(bytes.size(), GhostPath::HeaderBytes + 96 * GhostPath::SampleBytes);
    EXPECT_EQ(std::string(bytes.data(), 8), std::string("TWGHOST\0", 8));
    EXPECT_EQ(bytes.substr(8, 8), std::string("\x01\0\0\0\x60\0\0\0", 8));

    GhostPath decoded;
    EXPECT_EQ(decoded.decode(bytes), "");
    expectSamePath(decoded, written);

    const std::string folder = testsupport::scratchDir() + "/new/folder";
    testing::internal::CaptureStderr();
    EXPECT_TRUE(written.save(folder));
    GhostPath loaded;
    EXPECT_TRUE(loaded.load(folder));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    expectSamePath(loaded, written);
    EXPECT_EQ(readFile(folder + "/ghost.bin"), bytes);
}

TEST(GhostPathTest, AMissingFileIsNoGhostAndNoComplaint) {
    GhostPath path = shortRun();
    testing::internal::CaptureStderr();
    EXPECT_FALSE(path.load(testsupport::scratchDir()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(path.samples.empty());
}

// Whatever stands in ghost.bin's place, the game gets no ghost and one line saying why, and plays on; a later
// best run writes a good file over it.
TEST(GhostPathTest, ADamagedFileIsIgnoredWithOneLine) {
    const std::string good = shortRun().encode();
    const auto bytes = [](const std::string& content) {
        return [content](const std::string& path) { testsupport::writeFile(path, content); };
    };
    const auto changed = [&good](const std::function<void(std::string&)>& change) {
        std::string content = good;
        change(content);
        return [content](const std::string& path) { testsupport::writeFile(path, content); };
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float infinity = std::numeric_limits<float>::infinity();
    const std::size_t second = GhostPath::HeaderBytes + GhostPath::SampleBytes;
    // The line names the file and says why it is refused, which tells each damage from the others: a count past
    // the file's end must be refused for its count, whatever bytes would lie beyond.
    struct Damage {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;
    };
    const Damage damages[] = {
        {"empty", bytes(""), "empty"},
        {"cut inside the header", bytes(good.substr(0, 11)), "cut short"},
        {"cut inside the samples", bytes(good.substr(0, good.size() - 7)), "96 samples in 1737 bytes"},
        {"a sample too many", bytes(good + good.substr(GhostPath::HeaderBytes, GhostPath::SampleBytes)),
         "96 samples in 1762 bytes"},
        {"garbage", bytes(std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe\x01\x02", 20)), "not a ghost file"},
        {"text", bytes("best run: 3:12.45\n"), "not a ghost file"},
        {"a later version", changed([](std::string& b) { putWordAt(b, 8, 2); }),
         "version 2, where this game reads version 1"},
        {"version 0", changed([](std::string& b) { putWordAt(b, 8, 0); }), "version 0, where this game reads version 1"},
        {"no samples", bytes(good.substr(0, 12) + std::string(4, '\0')), "no samples"},
        {"a count past an hour", changed([](std::string& b) { putWordAt(b, 12, 0xffffffffu); }),
         "a run longer than an hour"},
        {"a count larger than the file", changed([](std::string& b) { putWordAt(b, 12, 97); }),
         "97 samples in 1744 bytes"},
        {"a NaN coordinate", changed([&](std::string& b) { putFloatAt(b, second + 4, nan); }),
         "sample 1 lies nowhere on the course"},
        {"an infinite coordinate", changed([&](std::string& b) { putFloatAt(b, second, -infinity); }),
         "sample 1 lies nowhere on the course"},
        {"a place far off the course", changed([&](std::string& b) { putFloatAt(b, second + 8, 3.0e7f); }),
         "sample 1 lies nowhere on the course"},
        {"a NaN heading", changed([&](std::string& b) { putFloatAt(b, second + 12, nan); }), "sample 1 has no heading"},
        {"a vehicle the game has not", changed([&](std::string& b) { b[second + 16] = 7; }),
         "sample 1 drives no vehicle of the game"},
        {"a room the game has not", changed([&](std::string& b) { b[second + 17] = 2; }),
         "sample 1 is in no room of the game"},
        {"a very large file", [](const std::string& path) {
             // Sparse: the size says it all, and no test writes a hundred megabytes.
             testsupport::writeFile(path, "TWGHOST");
             fs::resize_file(path, 100u * 1024u * 1024u);
         }, "far larger than a ghost file"},
        {"a folder in its place", [](const std::string& path) {
             fs::create_directory(path);
             testsupport::writeFile(path + "/inside", "x");
         }, "not a file"},
        {"a pipe in its place", [](const std::string& path) { mkfifo(path.c_str(), 0600); }, "not a file"},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        const std::string folder = testsupport::scratchDir();
        const std::string path = folder + "/ghost.bin";
        damage.make(path);

        GhostPath ghost = shortRun();
        testing::internal::CaptureStderr();
        EXPECT_FALSE(ghost.load(folder));
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lineCount(said), 1) << said;
        EXPECT_NE(said.find(path), std::string::npos) << said;
        EXPECT_NE(said.find(std::string("(") + damage.why + ")"), std::string::npos) << said;
        EXPECT_TRUE(ghost.samples.empty());
        EXPECT_EQ(ghost.at(10), nullptr);

        // A later best run's ghost takes the file's place, wherever it can be written.
        if (fs::is_regular_file(path)) {
            const GhostPath next = shortRun();
            testing::internal::CaptureStderr();
            EXPECT_TRUE(next.save(folder));
            EXPECT_TRUE(ghost.load(folder));
            EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
            expectSamePath(ghost, next);
        }
    }
}
