// assetgen: writes the game's whole "res" folder from code. Usage: assetgen <output folder> [font file]
//           assetgen --icons <output folder>   writes the desktop icons (48, 128 and 256 pixels) instead
// Same program, same bytes: what it writes never depends on the clock or on an unseeded random source.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include "Generators.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: assetgen <output folder> [font file]\n");
        return 2;
    }
    Output out;
    if (std::string(argv[1]) == "--icons" && argc > 2) {
        out.root = argv[2];
        writeApplicationIcons(out, {48, 128, 256});
        return out.ok ? 0 : 1;
    }
    out.root = argv[1];
    out.fontPath = argc > 2 ? argv[2] : "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    struct Step {
        const char* name;
        void (*run)(Output&);
    };
    const Step steps[] = {{"characters", generateCharacters}, {"notes", generateNotes},
                          {"rock stage", generateRockStage},  {"classic stage", generateClassicStage},
                          {"scenery", generateScenery},       {"cinema frames", generateCinemaFrames},
                          {"overlays", generateOverlays},     {"sounds", generateSounds}};
    // The timings are reported for the build log only; they never influence what is written.
    auto start = std::chrono::steady_clock::now();
    for (const Step& step : steps) {
        auto before = std::chrono::steady_clock::now();
        step.run(out);
        double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - before).count();
        std::printf("assetgen: %-14s %6.2f s\n", step.name, seconds);
    }
    double total = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::uintmax_t bytes = 0;
    for (const auto& entry : fs::recursive_directory_iterator(out.root))
        if (entry.is_regular_file()) bytes += entry.file_size();
    std::printf("assetgen: wrote %s in %.2f s, %.1f MB\n", out.root.c_str(), total, bytes / 1e6);
    return out.ok ? 0 : 1;
}
