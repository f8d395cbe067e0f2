/*
 * Lays out one room of the game, a large cello with a path of tiles and notes, and carries it
 * through loading, building, replaying and release. The constructor only queues resources; enter()
 * then either builds the objects from them through buildLevel() or, once they exist, moves them
 * into a new physics world through startOver(). Both paths read the same constant tables and end
 * by filling the shared object list. Resources belong to the room and are borrowed by its objects,
 * so the destructor takes the objects down first.
 */
#include "levels/Classicroom.h"

#include <iterator>

#include "levels/NotePlacement.h"
#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "scene/AnimatedTexObject.h"
#include "scene/ComplexCollisionObject.h"
#include "scene/Player.h"
#include "scene/Plectrum.h"
#include "scene/SkySphere.h"

namespace {

// These values index both celloMesh and celloPart, and buildLevel() loops over 0 to 5, so they
// must stay contiguous from zero and match that bound.
enum CelloPart { Cello, CelloGriff, CelloFront, CelloMiddle, CelloBack, CelloSpace };
// The order must match the tileNormals arrays in buildLevel() and lookAlikes(), which are indexed
// by these values or by position.
enum TileNormal { Trompete, GuitarNormal, TonalwayfarerNormal };

// One row decides everything that differs between tiles: the mesh, the program with its alpha, the
// normal map and the place.
struct TilePlacement {
    int surface;  ///< 0..2: surface1..surface3
    bool translucent;
    TileNormal normalMap;
    glm::vec3 position;
};

constexpr float TranslucentAlpha = 0.7f;

// The fourteen tiles of the path, in list order. The translucent ones are drawn with the transparent program;
// the transparency toggle makes them opaque by swapping in their alternate alpha of 1.
const TilePlacement Tiles[Classicroom::TileCount] = {
    {0, true, TonalwayfarerNormal, {15.73f, 1.22f, -2.44f}},
    {1, false, GuitarNormal, {19.09f, 0.3f, -2.49f}},
    {2, true, TonalwayfarerNormal, {22.44f, 0.59f, -3.25f}},
    {0, false, GuitarNormal, {25.92f, -0.02f, -4.32f}},
    {1, false, Trompete, {29.19f, 0.67f, -3.92f}},
    {2, false, Trompete, {32.37f, -0.03f, -3.22f}},
    {0, true, TonalwayfarerNormal, {35.64f, -0.65f, -3.21f}},
    {1, false, TonalwayfarerNormal, {38.62f, -1.38f, -4.39f}},
    {2, false, GuitarNormal, {41.69f, -2.48f, -4.39f}},
    {1, true, TonalwayfarerNormal, {44.75f, -1.93f, -4.89f}},
    {0, false, Trompete, {46.81f, -1.38f, -5.92f}},
    {1, true, TonalwayfarerNormal, {46.49f, -0.81f, -9.26f}},
    {2, false, GuitarNormal, {45.11f, -0.22f, -12.6f}},
    {1, false, Trompete, {42.86f, 0.76f, -11.18f}},
};

// Ten good notes, then eleven bad ones. Both callers pass the length with std::size, so a row can
// be added without changing a count elsewhere.
const NotePlacement ClassicNotes[] = {
    {GoodNote, Good1, {-32.5f, 5.0f, -1.9f}},
    {GoodNote, Good3, {-14.7f, 2.0f, 0.22f}},
    {GoodNote, Good2, {22.4f, 5.0f, -3.4f}},
    {GoodNote, Good1, {45.8f, 5.0f, -12.7f}},
    {GoodNote, Good2, {-27.7f, 5.0f, -19.1f}},
    {GoodNote, Good3, {-3.5f, 5.0f, -7.7f}},
    {GoodNote, Good1, {35.0f, 3.0f, -7.7f}},
    {GoodNote, Good3, {-21.4f, 5.0f, -7.9f}},
    {GoodNote, Good1, {-1.6f, 5.0f, -17.5f}},
    {GoodNote, Good2, {42.8f, 3.0f, -7.7f}},
    {BadNote, Bad1, {-34.33f, 3.31f, -7.59f}},
    {BadNote, Bad2, {-23.18f, 4.2f, -7.85f}},
    {BadNote, Bad3, {12.19f, 2.49f, -2.37f}},
    {BadNote, Bad3, {15.32f, 2.44f, -2.25f}},
    {BadNote, Bad2, {22.4f, 1.81f, -2.78f}},
    {BadNote, Bad1, {28.93f, 1.89f, -3.78f}},
    {BadNote, Bad2, {35.36f, 1.42f, -3.74f}},
    {BadNote, Bad3, {44.82f, 1.0f, -11.97f}},
    {BadNote, Bad2, {33.76f, 3.12f, -7.81f}},
    {BadNote, Bad1, {-2.47f, 5.18f, -7.36f}},
    {BadNote, Bad2, {-2.69f, 5.19f, -7.97f}},
};

const glm::vec3 GoalItemPosition{-9.0f, 2.0f, -7.0f};
// Shared by all six cello parts, so changing it shifts the instrument as a whole.
const glm::vec3 CelloPosition{0.0f, 0.0f, 0.0f};
const glm::vec3 CinemaPosition{60.0f, 8.0f, -2.0f};
/// The orchestra's frames come in shares of this many, each a few milliseconds of decoding on the desktop.
constexpr int CinemaFramesPerLoad = 4;

}  // namespace

// Each queue call gets the address of a member pointer to fill when its load runs, so those
// pointers are not usable until loadRest() has finished in buildLevel().
Classicroom::Classicroom(btDiscreteDynamicsWorld* world) : Room(world) {
    openAudio("./res/sounds/classic-room.wav");
    // Without a world only the audio is opened and nothing is queued.
    if (!world) return;
    queuePlayerLoads();
    queueNoteMeshes();
    queueMesh(&celloMesh[Cello], "./res/BLENDER/Classic_Map/cello.dae");
    queueMesh(&celloMesh[CelloGriff], "./res/BLENDER/Classic_Map/cellogriff.dae");
    queueMesh(&celloMesh[CelloFront], "./res/BLENDER/Classic_Map/cellofront.dae");
    queueMesh(&celloMesh[CelloMiddle], "./res/BLENDER/Classic_Map/cellomiddle.dae");
    queueMesh(&celloMesh[CelloBack], "./res/BLENDER/Classic_Map/celloback.dae");
    queueMesh(&celloMesh[CelloSpace], "./res/BLENDER/Classic_Map/cellospace.dae");
    queueMesh(&skyMesh, "./res/BLENDER/Skybox/skyshpere.dae");
    queueMesh(&specialItemMesh, "./res/BLENDER/Classic_Map/specialItem.dae");
    queueMesh(&surfaceMesh[0], "./res/BLENDER/Classic_Map/surfaces/surface1.dae");
    queueMesh(&surfaceMesh[1], "./res/BLENDER/Classic_Map/surfaces/surface2.dae");
    queueMesh(&surfaceMesh[2], "./res/BLENDER/Classic_Map/surfaces/surface3.dae");
    queueMesh(&cinemaMesh, "./res/BLENDER/AnimatedTexture/cinemaplaneClassic.dae");
    queueShader(&textureShader, "./shader/textureShader");
    // A program of its own for the tiles, although the droid's has the same source: each owner deletes its own.
    queueShader(&tileShader, "./shader/normalmapping");
    queueShader(&transparentShader, "./shader/transparentShading");
    queueFrames(&cinemaSequence, "./res/BLENDER/AnimatedTexture/ClassicConcert/classic_concert", cinemaFrameCount,
                CinemaFramesPerLoad);
    queueTexture(&woodTexture, "./res/BLENDER/NormalMapping/wood_surface.jpg");
    queueTexture(&trompeteNormal, "./res/BLENDER/NormalMapping/trompete.png");
    queueTexture(&guitarNormal, "./res/BLENDER/NormalMapping/guitar_normal.png");
    queueTexture(&tonalwayfarerNormal, "./res/BLENDER/NormalMapping/tonalwayfarer_normal.png");
    queueTexture(&noteTexture, "./res/BLENDER/Noten/noteTexture.png");
    queueTexture(&celloTexture, "./res/BLENDER/Classic_Map/cello.jpg");
    queueTexture(&skyTexture, "./res/BLENDER/Skybox/concerthall.jpg");
}

// Builds every object once, in dependency order: resources, then objects, then the list that
// copies their pointers. dynamicsWorld must already be set, because the constructors below receive
// it.
void Classicroom::buildLevel(Shader* lighting) {
    // Whatever was not loaded ahead (behind the menu, or between frames of the rock room) is loaded now.
    loadRest();
    createPlayers(lighting);

    goalItem = new Plectrum(specialItemMesh, lighting, celloTexture, dynamicsWorld, GoalItemPosition, 1.0f);
    // A second pointer to the same object, not a second owner: the destructor releases it through
    // goalItem and merely clears this one.
    specialItem = goalItem;
    for (int part = 0; part < 6; ++part) {
        celloPart[part] = new ComplexCollisionObject(celloMesh[part], lighting, celloTexture, dynamicsWorld,
                                                     CelloPosition, Instrument, 1.0f);
    }
    cinemaScreen = new AnimatedTexObject(cinemaMesh, textureShader, cinemaSequence, dynamicsWorld, CinemaPosition,
                                         1.0f, cinemaFrameCount);
    // The sky gets no physics world and is not put in the object list, which is why leaveWorld()
    // and startOver() pass it by.
    skySphere = new SkySphere(skyMesh, textureShader, skyTexture);
    // Another alias: the front of the cello serves as the stage and stays owned by celloPart.
    stage = celloPart[CelloFront];

    Texture* const tileNormals[] = {trompeteNormal, guitarNormal, tonalwayfarerNormal};
    for (int i = 0; i < TileCount; ++i) {
        const TilePlacement& placement = Tiles[i];
        // The first row, {0, true, TonalwayfarerNormal}, gives surfaceMesh[0] with the transparent
        // program and tonalwayfarerNormal; the second, {1, false, GuitarNormal}, gives
        // surfaceMesh[1] with tileShader and guitarNormal.
        Shader* shader = placement.translucent ? transparentShader : tileShader;
        tiles[i] = new ComplexCollisionObject(surfaceMesh[placement.surface], shader, woodTexture, dynamicsWorld,
                                              placement.position, Surface, 1.0f);
        tiles[i]->setNormalMap(tileNormals[placement.normalMap]);
    }
    // Has to follow the loop, since it writes to the tiles just created.
    makeTilesTranslucent();

    placeNotes(ClassicNotes, std::size(ClassicNotes), lighting, noteTexture);
    listObjects();
}

// Makes stand-alone objects that pair the room's meshes with the programs and textures they are
// drawn with, without a physics world. The caller owns the objects but not the resources, so they
// must not be used after the room has released those.
std::vector<std::unique_ptr<SceneObject>> Classicroom::lookAlikes(Shader* lighting) const {
    std::vector<std::unique_ptr<SceneObject>> all;
    const auto add = [&all](Mesh* mesh, Shader* shader, Texture* texture) -> SceneObject& {
        // The reference returned stays valid while the vector grows, because each object lives on
        // the heap and only its unique_ptr moves.
        all.push_back(std::make_unique<SceneObject>(mesh, shader, texture, nullptr, 1.0f, 0));
        return *all.back();
    };
    // The vehicles' own copies of their textures, and the droid's program with its normal map.
    add(playerMesh, lighting, playerTexture);
    add(playerMesh, lighting, wheelTexture);
    add(droidMesh, droidShader, whiteTexture).normalMap = wheelTexture;
    for (Mesh* part : celloMesh) add(part, lighting, celloTexture);
    add(specialItemMesh, lighting, celloTexture);
    SceneObject& cinema = add(cinemaMesh, textureShader, cinemaSequence);
    // This is a plain SceneObject rather than an AnimatedTexObject, so its animation fields are
    // set by hand.
    cinema.animated = true;
    cinema.frameCount = cinemaFrameCount;
    add(skyMesh, textureShader, skyTexture);
    Texture* const tileNormals[] = {trompeteNormal, guitarNormal, tonalwayfarerNormal};
    // One index picks both surface and normal map, so three objects cover three of each instead of
    // all nine pairs.
    for (int surface = 0; surface < 3; ++surface)
        add(surfaceMesh[surface], tileShader, woodTexture).normalMap = tileNormals[surface];
    add(surfaceMesh[0], transparentShader, woodTexture).alpha = TranslucentAlpha;
    for (Mesh* note : goodNoteMesh) add(note, lighting, noteTexture);
    for (Mesh* note : badNoteMesh) add(note, lighting, noteTexture);
    return all;
}

// Opaque tiles are left untouched. startOver() calls this again so that translucent tiles begin at
// 0.7 whatever alpha they held before.
void Classicroom::makeTilesTranslucent() {
    for (int i = 0; i < TileCount; ++i) {
        if (Tiles[i].translucent) tiles[i]->alpha = TranslucentAlpha;
    }
}

// Only appends, so the list must not already hold these objects when it is called. The cello parts
// are written out instead of looped because Cello goes last, behind the tiles and the screen.
void Classicroom::listObjects() {
    objects.push_back(player);
    objects.push_back(droid);
    objects.push_back(goalItem);
    objects.push_back(celloPart[CelloFront]);
    objects.push_back(celloPart[CelloGriff]);
    objects.push_back(celloPart[CelloMiddle]);
    objects.push_back(celloPart[CelloBack]);
    objects.push_back(celloPart[CelloSpace]);
    for (ComplexCollisionObject* tile : tiles) objects.push_back(tile);
    objects.push_back(cinemaScreen);
    objects.push_back(celloPart[Cello]);
}

void Classicroom::enter(btDiscreteDynamicsWorld* world, Shader* lighting) {
    // An existing player marks a room that has been built, so its objects are reused rather than
    // created twice.
    if (player) {
        startOver(world, lighting);
        return;
    }
    dynamicsWorld = world;
    buildLevel(lighting);
}

void Classicroom::leaveWorld() {
    // Before the room is built the part, tile and screen pointers below have no objects behind
    // them.
    if (!player) return;
    for (ComplexCollisionObject* part : celloPart) part->leaveWorld();
    for (ComplexCollisionObject* tile : tiles) tile->leaveWorld();
    cinemaScreen->leaveWorld();
    leaveWorldAfterStage();
}

// Replays a built room without loading or constructing its stage again; an unbuilt room is left
// alone.
void Classicroom::startOver(btDiscreteDynamicsWorld* world, Shader* lighting) {
    if (!player) return;
    // Objects must leave the old world before dynamicsWorld is switched and they join the new one.
    leaveWorld();
    dynamicsWorld = world;
    startPlayersOver(world);
    goalItem->startOver(world);
    for (ComplexCollisionObject* part : celloPart) part->startOver(world);
    cinemaScreen->startOver(world);
    for (ComplexCollisionObject* tile : tiles) tile->startOver(world);
    makeTilesTranslucent();
    // Placed from the full table again, regardless of which notes were collected in the last run.
    placeNotes(ClassicNotes, std::size(ClassicNotes), lighting, noteTexture);
    listObjects();
}

Classicroom::~Classicroom() {
    // Null members are skipped throughout: a room never built releases only what its constructor made.
    for (ComplexCollisionObject*& part : celloPart) release(part);
    // Its object went with celloPart above, so the alias is cleared, not released.
    stage = nullptr;
    for (ComplexCollisionObject*& tile : tiles) release(tile);
    release(cinemaScreen);
    // Every object leaves the world before the meshes it draws and collides with are deleted.
    releaseNotes();
    release(goalItem);
    specialItem = nullptr;
    release(skySphere);

    releaseNoteMeshes();
    for (Mesh*& mesh : surfaceMesh) release(mesh);
    release(specialItemMesh);
    // Shared by the cello parts and the goal item, both gone by now, and released once.
    release(celloTexture);
    release(skyMesh);
    release(cinemaMesh);
    release(textureShader);
    release(tileShader);
    release(transparentShader);
    release(cinemaSequence);
    release(noteTexture);
    for (Mesh*& mesh : celloMesh) release(mesh);
    release(woodTexture);
    release(trompeteNormal);
    release(guitarNormal);
    release(tonalwayfarerNormal);
    release(skyTexture);

    releaseRoomContent();
}
