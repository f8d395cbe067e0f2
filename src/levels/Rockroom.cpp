/*
 * Runs the guitar stage from loading to teardown. The constructor opens the music and queues file
 * loads, which a caller can run one at a time before buildLevel finishes the rest and creates the
 * objects from them. After that, leaveWorld and startOver take the same objects out of one physics
 * world and into another, making only the notes anew. Building and restarting share one order of
 * entry, and leaving and destruction share one order of removal, so a change to either order
 * belongs in both places.
 */
#include "levels/Rockroom.h"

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

// Ten good notes and ten bad ones among them, each at its own fixed place on the guitar; the list order is
// the creation and drawing order.
const NotePlacement RockNotes[] = {
    {GoodNote, Good1, {-10.0f, 0.7f, -5.7f}},
    {GoodNote, Good2, {-16.7f, 0.24f, -5.4f}},
    {GoodNote, Good3, {-10.0f, 0.24f, -13.5f}},
    {GoodNote, Good2, {-7.07f, 0.24f, -5.72f}},
    {GoodNote, Good1, {-3.58f, 0.24f, -6.11f}},
    {GoodNote, Good3, {9.61f, 0.35f, -7.23f}},
    {GoodNote, Good2, {14.6f, 0.35f, -4.9f}},
    {GoodNote, Good1, {21.89f, 0.35f, -7.23f}},
    {GoodNote, Good3, {34.88f, 0.35f, -6.0f}},
    {GoodNote, Good1, {36.39f, 0.32f, -5.8f}},
    {BadNote, Bad2, {-2.4f, 0.3f, -2.0f}},
    {BadNote, Bad3, {0.4f, 0.24f, -4.5f}},
    {BadNote, Bad1, {1.09f, 0.24f, -6.8f}},
    {BadNote, Bad2, {8.4f, 0.35f, -4.9f}},
    {BadNote, Bad3, {10.7f, 0.35f, -7.05f}},
    {BadNote, Bad3, {13.7f, 0.32f, -5.28f}},
    {BadNote, Bad1, {17.7f, 0.35f, -7.0f}},
    {BadNote, Bad2, {26.72f, 0.35f, -5.61f}},
    {BadNote, Bad1, {35.0f, 0.35f, -5.2f}},
    {BadNote, Bad3, {34.65f, 0.35f, -6.67f}},
};

const glm::vec3 CinemaPosition{0.0f, 15.0f, 0.0f};
const glm::vec3 PlectrumPosition{40.0f, 2.0f, -6.0f};
const glm::vec3 GuitarPosition{0.0f, 0.0f, 0.0f};
/// The cinema's frames come in shares of this many, each a few milliseconds of decoding on the desktop.
constexpr int CinemaFramesPerLoad = 4;

}  // namespace

Rockroom::Rockroom(btDiscreteDynamicsWorld* world) : Room(world) {
    openAudio("./res/sounds/rock-room.mp3");
    // Without a world the load queue stays empty, so loaded() is true at once; the music has been
    // opened by then.
    if (!world) return;
    queuePlayerLoads();
    queueNoteMeshes();
    queueMesh(&plectrumMesh, "./res/BLENDER/Plectrum/plectrum.dae");
    queueMesh(&guitarMesh, "./res/BLENDER/Guitar/guitar.dae");
    queueMesh(&cinemaMesh, "./res/BLENDER/AnimatedTexture/cinemaplane.dae");
    queueMesh(&skyMesh, "./res/BLENDER/Skybox/skyshpere.dae");
    queueShader(&textureShader, "./shader/textureShader");
    // Queues one load that creates the texture and then one per share: 224 frames at 4 a load make
    // 56 more.
    queueFrames(&cinemaSequence, "./res/BLENDER/AnimatedTexture/Queen/queen", cinemaFrameCount, CinemaFramesPerLoad);
    queueTexture(&plectrumTexture, "./res/BLENDER/Plectrum/ledzeppelinPlectrumUV.jpg");
    queueTexture(&noteTexture, "./res/BLENDER/Noten/noteTexture.png");
    queueTexture(&guitarTexture, "./res/BLENDER/Guitar/guitartexture.jpg");
    queueTexture(&skyTexture, "./res/BLENDER/Skybox/rockconcert.jpg");
}

void Rockroom::buildLevel(Shader* lighting) {
    // The mesh, shader and texture pointers stay null until their loads have run, and the
    // constructors below take them by value.
    loadRest();
    createPlayers(lighting);

    cinemaScreen = new AnimatedTexObject(cinemaMesh, lighting, cinemaSequence, dynamicsWorld, CinemaPosition, 1.0f,
                                         cinemaFrameCount);
    plectrum = new Plectrum(plectrumMesh, lighting, plectrumTexture, dynamicsWorld, PlectrumPosition, 1.0f);
    specialItem = plectrum;
    guitar = new ComplexCollisionObject(guitarMesh, lighting, guitarTexture, dynamicsWorld, GuitarPosition,
                                        Instrument, 1.0f);
    skySphere = new SkySphere(skyMesh, textureShader, skyTexture);
    stage = guitar;

    // Notes go into the object list here, so the list ends up as 20 notes followed by the 5
    // entries of listObjects.
    placeNotes(RockNotes, std::size(RockNotes), lighting, noteTexture);
    listObjects();
}

// Only appends, so the list must hold just the notes when this runs. The sky sphere is not listed.
void Rockroom::listObjects() {
    objects.push_back(player);
    objects.push_back(droid);
    objects.push_back(plectrum);
    objects.push_back(cinemaScreen);
    objects.push_back(guitar);
}

void Rockroom::leaveWorld() {
    // Only buildLevel sets the player, so null means that none of the objects used below exist.
    if (!player) return;
    guitar->leaveWorld();
    cinemaScreen->leaveWorld();
    leaveWorldAfterStage();
}

void Rockroom::startOver(btDiscreteDynamicsWorld* world, Shader* lighting) {
    if (!player) return;
    // Empties the note and object lists, which would otherwise hold entries twice, and nulls
    // dynamicsWorld, so the new world must be assigned afterwards and before placeNotes reads it.
    leaveWorld();
    dynamicsWorld = world;
    startPlayersOver(world);
    cinemaScreen->startOver(world);
    plectrum->startOver(world);
    guitar->startOver(world);
    placeNotes(RockNotes, std::size(RockNotes), lighting, noteTexture);
    listObjects();
}

Rockroom::~Rockroom() {
    release(guitar);
    // Points to the guitar just deleted, so it is cleared, not released.
    stage = nullptr;
    release(cinemaScreen);
    // Every object leaves the world before the meshes it draws and collides with are deleted.
    releaseNotes();
    release(plectrum);
    specialItem = nullptr;
    release(skySphere);

    releaseNoteMeshes();
    release(plectrumMesh);
    release(guitarMesh);
    release(skyMesh);
    release(cinemaMesh);
    release(textureShader);
    release(cinemaSequence);
    release(plectrumTexture);
    release(noteTexture);
    release(guitarTexture);
    release(skyTexture);

    releaseRoomContent();
}
