/*
 * Supplies the expected values that tests compare with a room's objects by index, so the order of
 * the entries is itself part of the data. The content test uses all columns; the settling test
 * uses only name, kind and position. Local macros fill in the columns that repeat from entry to
 * entry and are undefined at the end, so they do not leak into the including tests. Inserting or
 * moving an entry also shifts the literal indices and counts used by the content test.
 */
#pragma once
// The two rooms' object lists as the levels are designed, entry by entry: what each entry is, where it
// starts, and what it is drawn with. Meshes and shaders are named by tag (resolved against the room under
// test), textures by their file path.
#include <glm/glm.hpp>

#include "scene/ObjectInfo.h"

// Entries are initialised by position, so reordering the fields means changing the macros and the
// written-out entries as well. The strings are literals that live as long as the program, so plain
// pointers are enough.
struct ListedObject {
    const char* name;
    // Compared with ObjectInfo's kind, and also selects the checks: notes, the goal item and
    // characters must come to rest on the course, and a SpecialItem is expected to start hidden
    // and persistent.
    int kind;
    // Has to be a key of the mesh map built by the test, otherwise the lookup throws.
    const char* mesh;
    // Position before the first simulation step. The settling test allows a drift of less than 0.5
    // in x and z from here, but sets no such limit on y.
    glm::vec3 position;
    // For the cinema screens this is the common path of an image sequence, without a file
    // extension.
    const char* texture;
    const char* shader;
    const char* normalMap;  ///< path, or null for none
    // 0.7 for the tiles drawn with the transparent program, 1 for everything else.
    float alpha;
};

namespace paths {
// The namespace keeps these names apart from others in use: a player entry needs both Character,
// the kind, and paths::Character, the texture.
constexpr const char* Note = "./res/BLENDER/Noten/noteTexture.png";
constexpr const char* Character = "./res/BLENDER/Character/characterTexture.png";
constexpr const char* White = "./res/BLENDER/Gameinformation/white.png";
// Serves as the droid's normal map; its texture is White.
constexpr const char* Wheel = "./res/wheel.png";
// The ordinary texture of the tiles, in spite of its directory; their normal maps are the three
// paths that follow.
constexpr const char* Wood = "./res/BLENDER/NormalMapping/wood_surface.jpg";
constexpr const char* Trompete = "./res/BLENDER/NormalMapping/trompete.png";
constexpr const char* GuitarNormal = "./res/BLENDER/NormalMapping/guitar_normal.png";
constexpr const char* Tonal = "./res/BLENDER/NormalMapping/tonalwayfarer_normal.png";
// Shared by the cello parts and the classic room's goal item.
constexpr const char* Cello = "./res/BLENDER/Classic_Map/cello.jpg";
}  // namespace paths

// Both players start at this same point, in both rooms. After settling, their x has to lie between
// -2.5 and -1.5.
constexpr glm::vec3 PlayerStart{-2.0f, 5.0f, 0.0f};

#define TW_NOTE(name, kind, mesh, x, y, z) {name, kind, mesh, {x, y, z}, paths::Note, "lighting", nullptr, 1.0f}
// Expands to two entries, player and then droid, so it moves everything behind it by two. The
// closing comma is written where the macro is used.
#define TW_PLAYERS                                                                                             \
    {"player", Character, "player", PlayerStart, paths::Character, "lighting", nullptr, 1.0f},                \
        {"droid", Character, "droid", PlayerStart, paths::White, "droid", paths::Wheel, 1.0f}

// Entries 0 to 9 are the good notes and 10 to 19 the bad ones, so a note's number is its index
// plus one. The players follow at 20 and 21, then plectrum, screen and guitar. Being inline, the
// array can be included by several test files, and its real array type lets std::size supply the
// count.
inline const ListedObject RockList[] = {
    TW_NOTE("good note 1", GoodNote, "goodnote1", -10, 0.7f, -5.7f),
    TW_NOTE("good note 2", GoodNote, "goodnote2", -16.7f, 0.24f, -5.4f),
    TW_NOTE("good note 3", GoodNote, "goodnote3", -10, 0.24f, -13.5f),
    TW_NOTE("good note 4", GoodNote, "goodnote2", -7.07f, 0.24f, -5.72f),
    TW_NOTE("good note 5", GoodNote, "goodnote1", -3.58f, 0.24f, -6.11f),
    TW_NOTE("good note 6", GoodNote, "goodnote3", 9.61f, 0.35f, -7.23f),
    TW_NOTE("good note 7", GoodNote, "goodnote2", 14.6f, 0.35f, -4.9f),
    TW_NOTE("good note 8", GoodNote, "goodnote1", 21.89f, 0.35f, -7.23f),
    TW_NOTE("good note 9", GoodNote, "goodnote3", 34.88f, 0.35f, -6),
    TW_NOTE("good note 10", GoodNote, "goodnote1", 36.39f, 0.32f, -5.8f),
    TW_NOTE("bad note 11", BadNote, "badnote2", -2.4f, 0.3f, -2),
    TW_NOTE("bad note 12", BadNote, "badnote3", 0.4f, 0.24f, -4.5f),
    TW_NOTE("bad note 13", BadNote, "badnote1", 1.09f, 0.24f, -6.8f),
    TW_NOTE("bad note 14", BadNote, "badnote2", 8.4f, 0.35f, -4.9f),
    TW_NOTE("bad note 15", BadNote, "badnote3", 10.7f, 0.35f, -7.05f),
    TW_NOTE("bad note 16", BadNote, "badnote3", 13.7f, 0.32f, -5.28f),
    TW_NOTE("bad note 17", BadNote, "badnote1", 17.7f, 0.35f, -7),
    TW_NOTE("bad note 18", BadNote, "badnote2", 26.72f, 0.35f, -5.61f),
    TW_NOTE("bad note 19", BadNote, "badnote1", 35, 0.35f, -5.2f),
    TW_NOTE("bad note 20", BadNote, "badnote3", 34.65f, 0.35f, -6.67f),
    TW_PLAYERS,
    {"plectrum", SpecialItem, "plectrum", {40, 2, -6}, "./res/BLENDER/Plectrum/ledzeppelinPlectrumUV.jpg",
     "lighting", nullptr, 1.0f},
    {"cinema screen", Screen, "cinema", {0, 15, 0}, "./res/BLENDER/AnimatedTexture/Queen/queen", "lighting",
     nullptr, 1.0f},
    {"guitar", Instrument, "guitar", {0, 0, 0}, "./res/BLENDER/Guitar/guitartexture.jpg", "lighting", nullptr,
     1.0f},
};

// Uses one string as both name and mesh tag, so renaming a part here requires the same change in
// the test's mesh map.
#define TW_CELLO(name) {name, Instrument, name, {0, 0, 0}, paths::Cello, "lighting", nullptr, 1.0f}
// The arguments are not in field order: shader and normal map come before the coordinates here,
// but after the position and texture in the struct.
#define TW_TILE(name, mesh, shader, normal, x, y, z, alpha) \
    {name, Surface, mesh, {x, y, z}, paths::Wood, shader, normal, alpha}

// Notes take entries 0 to 20, the players 21 and 22, the goal item 23, five cello parts 24 to 28,
// the tiles 29 to 42, the screen 43 and the last cello part 44. Tile n is therefore at index 28 +
// n. Some notes start above a tile, such as bad note 14 at x 15.32 over tile 1 at x 15.73, so
// moving a tile can leave a note without support.
inline const ListedObject ClassicList[] = {
    TW_NOTE("good note 1", GoodNote, "goodnote1", -32.5f, 5, -1.9f),
    TW_NOTE("good note 2", GoodNote, "goodnote3", -14.7f, 2, 0.22f),
    TW_NOTE("good note 3", GoodNote, "goodnote2", 22.4f, 5, -3.4f),
    TW_NOTE("good note 4", GoodNote, "goodnote1", 45.8f, 5, -12.7f),
    TW_NOTE("good note 5", GoodNote, "goodnote2", -27.7f, 5, -19.1f),
    TW_NOTE("good note 6", GoodNote, "goodnote3", -3.5f, 5, -7.7f),
    TW_NOTE("good note 7", GoodNote, "goodnote1", 35, 3, -7.7f),
    TW_NOTE("good note 8", GoodNote, "goodnote3", -21.4f, 5, -7.9f),
    TW_NOTE("good note 9", GoodNote, "goodnote1", -1.6f, 5, -17.5f),
    TW_NOTE("good note 10", GoodNote, "goodnote2", 42.8f, 3, -7.7f),
    TW_NOTE("bad note 11", BadNote, "badnote1", -34.33f, 3.31f, -7.59f),
    TW_NOTE("bad note 12", BadNote, "badnote2", -23.18f, 4.2f, -7.85f),
    TW_NOTE("bad note 13", BadNote, "badnote3", 12.19f, 2.49f, -2.37f),
    TW_NOTE("bad note 14", BadNote, "badnote3", 15.32f, 2.44f, -2.25f),
    TW_NOTE("bad note 15", BadNote, "badnote2", 22.4f, 1.81f, -2.78f),
    TW_NOTE("bad note 16", BadNote, "badnote1", 28.93f, 1.89f, -3.78f),
    TW_NOTE("bad note 17", BadNote, "badnote2", 35.36f, 1.42f, -3.74f),
    TW_NOTE("bad note 18", BadNote, "badnote3", 44.82f, 1, -11.97f),
    TW_NOTE("bad note 19", BadNote, "badnote2", 33.76f, 3.12f, -7.81f),
    TW_NOTE("bad note 20", BadNote, "badnote1", -2.47f, 5.18f, -7.36f),
    TW_NOTE("bad note 21", BadNote, "badnote2", -2.69f, 5.19f, -7.97f),
    TW_PLAYERS,
    {"special item", SpecialItem, "specialItem", {-9, 2, -7}, paths::Cello, "lighting", nullptr, 1.0f},
    TW_CELLO("cellofront"),
    TW_CELLO("cellogriff"),
    TW_CELLO("cellomiddle"),
    TW_CELLO("celloback"),
    TW_CELLO("cellospace"),
    TW_TILE("tile 1", "surface1", "transparent", paths::Tonal, 15.73f, 1.22f, -2.44f, 0.7f),
    TW_TILE("tile 2", "surface2", "tile", paths::GuitarNormal, 19.09f, 0.3f, -2.49f, 1.0f),
    TW_TILE("tile 3", "surface3", "transparent", paths::Tonal, 22.44f, 0.59f, -3.25f, 0.7f),
    TW_TILE("tile 4", "surface1", "tile", paths::GuitarNormal, 25.92f, -0.02f, -4.32f, 1.0f),
    TW_TILE("tile 5", "surface2", "tile", paths::Trompete, 29.19f, 0.67f, -3.92f, 1.0f),
    TW_TILE("tile 6", "surface3", "tile", paths::Trompete, 32.37f, -0.03f, -3.22f, 1.0f),
    TW_TILE("tile 7", "surface1", "transparent", paths::Tonal, 35.64f, -0.65f, -3.21f, 0.7f),
    TW_TILE("tile 8", "surface2", "tile", paths::Tonal, 38.62f, -1.38f, -4.39f, 1.0f),
    TW_TILE("tile 9", "surface3", "tile", paths::GuitarNormal, 41.69f, -2.48f, -4.39f, 1.0f),
    TW_TILE("tile 10", "surface2", "transparent", paths::Tonal, 44.75f, -1.93f, -4.89f, 0.7f),
    TW_TILE("tile 11", "surface1", "tile", paths::Trompete, 46.81f, -1.38f, -5.92f, 1.0f),
    TW_TILE("tile 12", "surface2", "transparent", paths::Tonal, 46.49f, -0.81f, -9.26f, 0.7f),
    TW_TILE("tile 13", "surface3", "tile", paths::GuitarNormal, 45.11f, -0.22f, -12.6f, 1.0f),
    TW_TILE("tile 14", "surface2", "tile", paths::Trompete, 42.86f, 0.76f, -11.18f, 1.0f),
    {"cinema screen", Screen, "cinema", {60, 8, -2}, "./res/BLENDER/AnimatedTexture/ClassicConcert/classic_concert",
     "textureShader", nullptr, 1.0f},
    TW_CELLO("cello"),
};

#undef TW_NOTE
#undef TW_PLAYERS
#undef TW_CELLO
#undef TW_TILE
