// Every file the game reads below ./res exists, no other file does, and each one loads with the libraries
// the game loads it with: models through Assimp with the game's four flags, images through stb_image,
// the font through FreeType, sounds through SDL2_mixer.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_mixer.h>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "support/TestSupport.h"

namespace fs = std::filesystem;

namespace {
// Paths are relative to ./res and must match the files on disk exactly, letter case and odd
// spellings included, because the inventory test compares them as plain strings. The count of 32
// is repeated in that test, so adding or removing a model means changing both places.
const std::vector<std::string> Models = {
    "BLENDER/Character/player.dae",       "BLENDER/Character/droid.dae",
    "BLENDER/Character/wheel.dae",        "BLENDER/Character/wheel1.dae",
    "BLENDER/Noten/goodnote1.dae",        "BLENDER/Noten/goodnote2.dae",
    "BLENDER/Noten/goodnote3.dae",        "BLENDER/Noten/badnote1.dae",
    "BLENDER/Noten/badnote2.dae",         "BLENDER/Noten/badnote3.dae",
    "BLENDER/Plectrum/plectrum.dae",      "BLENDER/Guitar/guitar.dae",
    "BLENDER/AnimatedTexture/cinemaplane.dae", "BLENDER/AnimatedTexture/cinemaplaneClassic.dae",
    "BLENDER/Skybox/skyshpere.dae",       "BLENDER/Classic_Map/cello.dae",
    "BLENDER/Classic_Map/cellogriff.dae", "BLENDER/Classic_Map/cellofront.dae",
    "BLENDER/Classic_Map/cellomiddle.dae", "BLENDER/Classic_Map/celloback.dae",
    "BLENDER/Classic_Map/cellospace.dae", "BLENDER/Classic_Map/specialItem.dae",
    "BLENDER/Classic_Map/surfaces/surface1.dae", "BLENDER/Classic_Map/surfaces/surface2.dae",
    "BLENDER/Classic_Map/surfaces/surface3.dae", "BLENDER/GUI/gui.dae",
    "BLENDER/Gameinformation/itemRock.dae", "BLENDER/Gameinformation/itemClassic.dae",
    "BLENDER/Gameinformation/noteinformation.dae", "BLENDER/Gameinformation/helpscreen.dae",
    "BLENDER/Gameinformation/itemRockSilhouette.dae", "BLENDER/Gameinformation/itemClassicSilhouette.dae"};

// Builds the image list from 26 fixed names and three numbered series: 11 digit pictures, 224
// Queen frames and 50 concert frames, 311 paths in all. The inventory test checks the same total
// as 37 + 274.
std::vector<std::string> images() {
    std::vector<std::string> list = {
        "wheel.png",
        "BLENDER/Character/characterTexture.png",
        "BLENDER/Noten/noteTexture.png",
        "BLENDER/Plectrum/ledzeppelinPlectrumUV.jpg",
        "BLENDER/Guitar/guitartexture.jpg",
        "BLENDER/Skybox/rockconcert.jpg",
        "BLENDER/Skybox/concerthall.jpg",
        "BLENDER/Classic_Map/cello.jpg",
        "BLENDER/NormalMapping/default_normal.jpg",
        "BLENDER/NormalMapping/wood_surface.jpg",
        "BLENDER/NormalMapping/trompete.png",
        "BLENDER/NormalMapping/guitar_normal.png",
        "BLENDER/NormalMapping/tonalwayfarer_normal.png",
        "BLENDER/ParticleSystem/white.png",
        "BLENDER/GUI/backgroundMenu.png",
        "BLENDER/GUI/backgroundMenuTouch.png",
        "BLENDER/GUI/backgroundMenuFill.png",
        "BLENDER/Gameinformation/helpTouchTexture.png",
        "BLENDER/Gameinformation/gameWonScreenTextureTouch.png",
        "BLENDER/Gameinformation/ledzeppelinPlectrum.jpg",
        "BLENDER/Gameinformation/white.png",
        "BLENDER/Gameinformation/cello.jpg",
        "BLENDER/Gameinformation/helpScreenTexture.png",
        "BLENDER/Gameinformation/gameWonScreenTexture.png",
        "BLENDER/Gameinformation/plectrumSilhouette.png",
        "BLENDER/Gameinformation/celloSilhouette.png"};
    for (int n = 0; n <= 10; ++n) list.push_back("BLENDER/Gameinformation/" + std::to_string(n) + ".png");
    // The blank, the brackets and the upper-case extension are part of the file name, and
    // numbering starts at 1 without leading zeros: the first frame is "queen (1).JPG".
    for (int n = 1; n <= 224; ++n) list.push_back("BLENDER/AnimatedTexture/Queen/queen (" + std::to_string(n) + ").JPG");
    for (int n = 1; n <= 50; ++n)
        list.push_back("BLENDER/AnimatedTexture/ClassicConcert/classic_concert (" + std::to_string(n) + ").JPG");
    return list;
}

const std::vector<std::string> SoundFiles = {"sounds/collectNote.wav", "sounds/jump.wav", "sounds/rock-room.mp3",
                                         "sounds/classic-room.wav", "sounds/intro.mp3"};
const char* Font = "SHOWG.ttf";

std::string res(const std::string& relative) { return "./res/" + relative; }

// A decoded image with four bytes per pixel, stored row by row without padding. In an image 100
// pixels wide, pixel (3, 2) starts at byte (2 * 100 + 3) * 4 = 812. An empty rgba is the sign that
// decoding failed.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

Pixels load(const std::string& path) {
    Pixels p;
    int components = 0;
    // The last argument forces four channels whatever the file holds, so callers can step through
    // the bytes in fours; a file without alpha gets 255 there. The file's own channel count lands
    // in components and is not needed.
    unsigned char* data = stbi_load(path.c_str(), &p.width, &p.height, &components, 4);
    if (data) {
        // Widening the first factor makes the whole product size_t, so a large image can't
        // overflow int. The bytes are copied because stb_image's buffer is freed right after.
        p.rgba.assign(data, data + static_cast<size_t>(p.width) * p.height * 4);
        stbi_image_free(data);
    }
    return p;
}
}  // namespace

class AssetInventory : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip raised in SetUp also keeps the test body from running, so the tests below may
        // take the data for granted.
        if (!testsupport::haveGameData()) GTEST_SKIP() << "no generated game data in the working directory";
    }
};

TEST_F(AssetInventory, ResHoldsExactlyTheFilesTheGameReads) {
    // Sets make the comparison independent of order and collapse a path that was listed twice.
    // Such a duplicate then shows up as a wrong total at the end of the test.
    std::set<std::string> expected(Models.begin(), Models.end());
    for (const std::string& image : images()) expected.insert(image);
    expected.insert(SoundFiles.begin(), SoundFiles.end());
    expected.insert(Font);
    std::set<std::string> present;
    // The path is taken relative to ./res and written with forward slashes on every platform,
    // which is the form the lists use.
    for (const auto& entry : fs::recursive_directory_iterator("./res"))
        if (entry.is_regular_file()) present.insert(fs::relative(entry.path(), "./res").generic_string());
    for (const std::string& path : expected) EXPECT_TRUE(present.count(path)) << "missing: " << path;
    for (const std::string& path : present) EXPECT_TRUE(expected.count(path)) << "not read by the game: " << path;
    // Models, single images with the digits, animation frames, sounds and the font: 349 paths.
    // This guards the lists themselves, since a file dropped from both the list and the disk would
    // pass the two loops above.
    EXPECT_EQ(expected.size(), 32u + 37u + 274u + 5u + 1u);
}

TEST_F(AssetInventory, EveryModelHasADrawableEntryWithAllAttributes) {
    for (const std::string& model : Models) {
        SCOPED_TRACE(model);
        // The importer owns the scene it returns, so it has to live until the checks on that scene
        // are done. A new one per model frees each scene before the next is read.
        Assimp::Importer importer;
        const aiScene* scene = importer.ReadFile(res(model), aiProcess_CalcTangentSpace | aiProcess_Triangulate |
                                                                 aiProcess_GenNormals | aiProcess_FlipUVs);
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        ASSERT_GT(scene->mNumMeshes, 0u);
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            const aiMesh* mesh = scene->mMeshes[m];
            EXPECT_GT(mesh->mNumFaces, 0u) << "entry " << m;
            EXPECT_TRUE(mesh->HasPositions() && mesh->HasNormals() && mesh->HasTextureCoords(0) && mesh->HasVertexColors(0) &&
                        mesh->HasTangentsAndBitangents())
                << "entry " << m << " lacks an attribute";
            // The collision triangles are read as consecutive vertex triples: each face must own its three.
            EXPECT_EQ(mesh->mNumVertices, mesh->mNumFaces * 3) << "entry " << m;
        }
    }
}

TEST_F(AssetInventory, EveryImageDecodes) {
    for (const std::string& image : images()) {
        Pixels p = load(res(image));
        EXPECT_GT(p.width, 0) << image;
        EXPECT_GT(p.height, 0) << image;
    }
    // The cinema frames are small, so that all 274 load quickly.
    Pixels frame = load(res("BLENDER/AnimatedTexture/Queen/queen (1).JPG"));
    EXPECT_EQ(frame.width, 256);
    EXPECT_EQ(frame.height, 144);
}

TEST_F(AssetInventory, PlainTexturesHoldTheirExactColour) {
    struct Plain {
        const char* path;
        uint8_t r, g, b, a;
        int tolerance;
    };
    // The droid's texture is multiplied into its vertex colours, so it must be pure white; the default
    // normal map must point straight out of the surface (a JPEG may be off by one).
    const Plain plains[] = {{"BLENDER/Gameinformation/white.png", 255, 255, 255, 255, 0},
                            {"BLENDER/NormalMapping/default_normal.jpg", 128, 128, 255, 255, 1}};
    for (const Plain& plain : plains) {
        Pixels p = load(res(plain.path));
        // Without pixels the loop below would not run, worst would stay 0 and a file that failed
        // to load would pass.
        ASSERT_FALSE(p.rgba.empty()) << plain.path;
        int worst = 0;
        for (size_t i = 0; i < p.rgba.size(); i += 4) {
            // The bytes are promoted to int before subtracting, so a difference may go negative
            // and abs sees its true size. A normal map pixel of 127, 128, 254, 255 gives a worst
            // of 1, which its tolerance still allows.
            worst = std::max({worst, std::abs(p.rgba[i] - plain.r), std::abs(p.rgba[i + 1] - plain.g),
                              std::abs(p.rgba[i + 2] - plain.b), std::abs(p.rgba[i + 3] - plain.a)});
        }
        EXPECT_LE(worst, plain.tolerance) << plain.path;
    }
}

TEST_F(AssetInventory, NormalMapsAreUnitVectorsFacingOut) {
    for (const char* map : {"wheel.png", "BLENDER/NormalMapping/trompete.png", "BLENDER/NormalMapping/guitar_normal.png",
                            "BLENDER/NormalMapping/tonalwayfarer_normal.png"}) {
        Pixels p = load(res(map));
        ASSERT_FALSE(p.rgba.empty()) << map;
        int bumps = 0;
        for (size_t i = 0; i < p.rgba.size(); i += 4) {
            // Maps each byte from 0..255 to -1..1. The flat normal 128, 128, 255 becomes about
            // 0.004, 0.004, 1, whose length is 1 within the tolerance that byte rounding needs.
            float x = p.rgba[i] / 127.5f - 1, y = p.rgba[i + 1] / 127.5f - 1, z = p.rgba[i + 2] / 127.5f - 1;
            ASSERT_NEAR(std::sqrt(x * x + y * y + z * z), 1.0f, 0.03f) << map << " pixel " << i / 4;
            ASSERT_GT(z, 0.0f) << map;
            // A z below 0.95 means the normal leans more than about 18 degrees away from straight
            // out.
            if (z < 0.95f) ++bumps;
        }
        // Asks for more than one pixel in fifty to lean. A 512 x 512 map has 262144 pixels and so
        // needs over 5242 of them; a uniformly flat map would pass the unit length checks but
        // fails here.
        EXPECT_GT(bumps, static_cast<int>(p.rgba.size() / 4 / 50)) << map << " has almost no relief";
    }
}

// A touch screen has no Esc key: its won panel is the key panel without the "Press Esc to quit" line. The two are
// equal outside that line's band (so the touch panel is no stale or shifted copy), and inside it the touch panel
// has no pixel of the line's colour, where the key panel has the line's letters.
TEST_F(AssetInventory, TouchWonPanelIsTheKeyPanelWithoutTheQuitLine) {
    Pixels keys = load(res("BLENDER/Gameinformation/gameWonScreenTexture.png"));
    Pixels touch = load(res("BLENDER/Gameinformation/gameWonScreenTextureTouch.png"));
    ASSERT_FALSE(keys.rgba.empty());
    // Equal sizes let the loop use one index for both buffers; with a smaller touch panel it would
    // read past the end.
    ASSERT_EQ(keys.width, touch.width);
    ASSERT_EQ(keys.height, touch.height);
    // The quit line's band, in rows of the 672-row panel: its letters sit between rows QuitTop and QuitBottom.
    const int QuitTop = 570, QuitBottom = 615;
    // The line is drawn in a soft lilac grey; its anti-aliased edges are darker, its cores near this colour.
    auto lineColoured = [](const uint8_t* p) {
        // Alpha is ignored. A pixel of 170, 180, 230 counts as the line's colour, while an edge at
        // half brightness, 95, 95, 110, does not.
        return std::abs(p[0] - 190) <= 30 && std::abs(p[1] - 190) <= 30 && std::abs(p[2] - 220) <= 30;
    };
    // The row range starts inverted, so the first differing pixel sets both ends. It is kept for
    // the failure message and also takes in rows inside the band, where differences are expected.
    int differentOutside = 0, keyLetters = 0, touchLetters = 0, firstDifferent = keys.height, lastDifferent = -1;
    for (int y = 0; y < keys.height; ++y) {
        for (int x = 0; x < keys.width; ++x) {
            size_t i = (static_cast<size_t>(y) * keys.width + x) * 4;
            bool same = std::equal(&keys.rgba[i], &keys.rgba[i] + 4, &touch.rgba[i]);
            if (!same) {
                firstDifferent = std::min(firstDifferent, y);
                lastDifferent = std::max(lastDifferent, y);
            }
            // Both limits belong to the band, so it covers 46 rows. Pixels outside it are only
            // compared, never counted as letters.
            if (y < QuitTop || y > QuitBottom) {
                differentOutside += same ? 0 : 1;
                continue;
            }
            keyLetters += lineColoured(&keys.rgba[i]) ? 1 : 0;
            touchLetters += lineColoured(&touch.rgba[i]) ? 1 : 0;
        }
    }
    EXPECT_EQ(differentOutside, 0) << "the panels differ in rows " << firstDifferent << " to " << lastDifferent;
    // This is the control for the next check: if the band or the colour were off, finding no
    // letters in the touch panel would prove nothing.
    EXPECT_GT(keyLetters, 500) << "the key panel's quit line is not in its band";
    EXPECT_EQ(touchLetters, 0) << "the touch panel has a line in the quit line's band";
}

TEST_F(AssetInventory, FontOpensAndHasTheDigits) {
    FT_Library library;
    ASSERT_EQ(FT_Init_FreeType(&library), 0);
    FT_Face face;
    ASSERT_EQ(FT_New_Face(library, res(Font).c_str(), 0, &face), 0);
    // A width of 0 means the same as the height, so glyphs are rendered at 48 pixels.
    FT_Set_Pixel_Sizes(face, 0, 48);
    // FreeType returns index 0 for a character the font lacks. The blank is tested too, since it
    // is in the string.
    for (char c : std::string("0123456789 FPS")) EXPECT_NE(FT_Get_Char_Index(face, c), 0u) << c;
    ASSERT_EQ(FT_Load_Char(face, '8', FT_LOAD_RENDER), 0);
    EXPECT_GT(face->glyph->bitmap.rows, 0u);
    // The face belongs to the library, so it is released first.
    FT_Done_Face(face);
    FT_Done_FreeType(library);
}

/// Opens the mixer once, on SDL's silent driver, and decodes sounds into 16-bit chunks.
class SoundLoops : public AssetInventory {
protected:
    static void SetUpTestSuite() {
        // SDL reads this variable when its audio starts, so it must be set before SDL_Init. The 1
        // overwrites a value already in the environment.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ready = SDL_Init(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 1, 1024) == 0;
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // Checks the format the mixer really opened with. decode reads the bytes as 16-bit
        // samples, and the length limits below count one sample per frame, so stereo would double
        // every length.
        ready = ready && Mix_QuerySpec(&frequency, &format, &channels) && format == AUDIO_S16SYS && channels == 1;
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_Quit();
    }
    void SetUp() override {
        AssetInventory::SetUp();
        // A fatal failure in SetUp stops the test body, so no sound is decoded without an open
        // mixer.
        if (!ready) GTEST_FAIL() << "the mixer did not open as 16-bit mono: " << Mix_GetError();
    }
    static std::vector<int16_t> decode(const std::string& sound) {
        std::vector<int16_t> samples;
        // Loads the whole file, MP3 included, and converts it to the mixer's open format. A failed
        // load gives an empty vector, which callers must check for.
        Mix_Chunk* chunk = Mix_LoadWAV(res(sound).c_str());
        if (!chunk) return samples;
        const int16_t* data = reinterpret_cast<const int16_t*>(chunk->abuf);
        // alen counts bytes, so half of it is the number of samples. They are copied out before
        // the chunk that owns them is freed.
        samples.assign(data, data + chunk->alen / 2);
        Mix_FreeChunk(chunk);
        return samples;
    }
    // Root mean square of the samples from `from` up to but not including `to`. The samples 300
    // and -400 give sqrt(250000 / 2), about 354. An empty range gives 0 rather than a division by
    // zero, but `from` must not exceed `to`, as the unsigned difference would wrap.
    static double rms(const std::vector<int16_t>& s, size_t from, size_t to) {
        double energy = 0;
        for (size_t i = from; i < to; ++i) energy += static_cast<double>(s[i]) * s[i];
        return std::sqrt(energy / std::max<size_t>(to - from, 1));
    }
    static inline bool ready = false;
};

TEST_F(SoundLoops, EverySoundDecodesToAnAudibleSignal) {
    for (const std::string& sound : SoundFiles) {
        std::vector<int16_t> s = decode(sound);
        ASSERT_FALSE(s.empty()) << sound << ": " << Mix_GetError();
        int peak = 0;
        // Widening to int lets the lowest sample, -32768, have a positive magnitude, so clipping
        // on the negative side is caught as well.
        for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
        EXPECT_GT(peak, 8000) << sound;
        EXPECT_LT(peak, 32767) << sound << " clips";
        // The peak alone would accept a single click: one sample of 20000 in a second of silence
        // has an RMS of only about 95.
        EXPECT_GT(rms(s, 0, s.size()), 300.0) << sound;
    }
}

TEST_F(SoundLoops, MusicLoopsWithoutAnAudibleSeam) {
    // The WAV loop wraps seamlessly: the step from its last sample to its first is no larger than the
    // steps inside the music.
    std::vector<int16_t> classic = decode("sounds/classic-room.wav");
    ASSERT_GT(classic.size(), 44100u * 20);
    EXPECT_LE(classic.size(), 44100u * 40);
    int largestStep = 0;
    for (size_t i = 1; i < classic.size(); ++i) largestStep = std::max(largestStep, std::abs(classic[i] - classic[i - 1]));
    // With a largest inner step of 3000, a last sample of 1200 and a first of -500 pass, since the
    // jump at the seam is 1700.
    EXPECT_LE(std::abs(classic.front() - classic.back()), largestStep);
    // 4410 samples are the first tenth of a second.
    EXPECT_GT(rms(classic, 0, 4410), 100.0) << "the loop should not open on silence";
    // The MP3 pieces end their phrase on a rest, so the encoder's gap at the seam falls into silence.
    for (const char* mp3 : {"sounds/rock-room.mp3", "sounds/intro.mp3"}) {
        std::vector<int16_t> s = decode(mp3);
        ASSERT_GT(s.size(), 44100u * 15) << mp3;
        // The tail is the last quarter second, 11025 samples. The length check above must come
        // first, or the subtraction could wrap for a very short sound.
        double whole = rms(s, 0, s.size()), tail = rms(s, s.size() - 44100 / 4, s.size());
        EXPECT_LT(tail, whole * 0.02) << mp3 << " does not end on a rest";
    }
    std::vector<int16_t> rock = decode("sounds/rock-room.mp3");
    EXPECT_GE(rock.size(), 44100u * 20);
    EXPECT_LE(rock.size(), 44100u * 41);
}
