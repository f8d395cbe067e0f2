// The generator is deterministic: two runs into fresh folders write the same files with the same bytes,
// and the game's own ./res is exactly what the generator writes (plus the copied font).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {
// The build puts the generator beside the game folder: <build>/tools/assetgen/assetgen.
const char* Generator = "../tools/assetgen/assetgen";

// Keys are paths relative to the root, written with forward slashes, so trees in different folders
// can be matched by key. Values are whole file contents, read in binary mode. Directories
// themselves are skipped, so the map says nothing about empty ones. The iterator throws if the
// root does not exist.
std::map<std::string, std::string> readTree(const fs::path& root) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        files[fs::relative(entry.path(), root).generic_string()] =
            std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return files;
}

// Runs the generator through the shell and waits for it; the quotes keep a folder name with spaces
// in one piece. A non-zero status comes back as an empty string, which the caller must check
// before reading the tree.
std::string generate() {
    std::string folder = testsupport::scratchDir() + "/res";
    std::string command = std::string(Generator) + " \"" + folder + "\" > /dev/null";
    int status = std::system(command.c_str());
    return status == 0 ? folder : std::string();
}

// The loop walks the first tree and looks each path up in the second. A file that exists just in
// the second is never named; it shows through the size comparison.
void expectSameTrees(const std::map<std::string, std::string>& a, const std::map<std::string, std::string>& b,
                     const char* what) {
    EXPECT_EQ(a.size(), b.size()) << what;
    for (const auto& [path, bytes] : a) {
        auto other = b.find(path);
        if (other == b.end()) {
            ADD_FAILURE() << what << ": only in the first: " << path;
            continue;
        }
        // Comparing inside EXPECT_TRUE keeps a mismatch from printing two whole binary files.
        EXPECT_TRUE(bytes == other->second) << what << ": " << path << " differs";
    }
}
}  // namespace

TEST(AssetGeneration, TwoRunsWriteTheSameBytesAsTheGameData) {
    if (!testsupport::haveGameData() || !fs::exists(Generator)) GTEST_SKIP() << "no generator beside the game folder";
    std::string first = generate(), second = generate();
    ASSERT_FALSE(first.empty()) << "the generator failed";
    ASSERT_FALSE(second.empty()) << "the generator failed";
    std::map<std::string, std::string> a = readTree(first), b = readTree(second);
    // Two empty trees would compare equal, so a minimum count comes before the comparison.
    EXPECT_GT(a.size(), 300u);
    expectSameTrees(a, b, "two runs");

    std::map<std::string, std::string> game = readTree("./res");
    // The font must be present once and is then taken out, because the generated tree has no
    // counterpart for it.
    ASSERT_EQ(game.count("SHOWG.ttf"), 1u);
    game.erase("SHOWG.ttf");
    expectSameTrees(a, game, "generator and ./res");
}
