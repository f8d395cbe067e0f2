#include "levels/Room.h"

#include "levels/NotePlacement.h"
#include "render/Mesh.h"
#include "render/Shader.h"
#include "render/Texture.h"
#include "scene/Note.h"
#include "scene/Player.h"

namespace {
const char* const DroidShaderPath = "./shader/normalmapping";
}  // namespace

Room::Room(btDiscreteDynamicsWorld* world) : dynamicsWorld(world) {
    // A room without a world is only a slot to copy a real room into: it loads nothing, so it can exist before
    // the GL context does.
    if (!world) return;
    playerMesh = new Mesh(PlayerMeshPath);
    playerTexture = new Texture(PlayerTexturePath, false, 0);
    droidMesh = new Mesh(DroidMeshPath);
    wheelTexture = new Texture(WheelTexturePath, false, 0);
}

void Room::openAudio(const char* musicPath) {
    soundResult = audio::openSystemWithSound(&soundSystem, musicPath, audio::MODE_LOOP_NORMAL, &music);
    if (music) music->setGroup(audio::MUSIC);
}

bool Room::loadNext() {
    if (loaded()) return false;
    // Counted first: a load that fails still leaves its usable empty resource, and the queue goes on.
    loads[loadsDone++].run();
    return true;
}

void Room::loadRest() {
    while (loadNext()) {
    }
}

void Room::queueMesh(Mesh** slot, const char* path) {
    loads.push_back({path, [slot, path] { *slot = new Mesh(path); }});
}

void Room::queueTexture(Texture** slot, const char* path) {
    loads.push_back({path, [slot, path] { *slot = new Texture(path, false, 0); }});
}

void Room::queueShader(Shader** slot, const char* path) {
    loads.push_back({path, [slot, path] { *slot = new Shader(path); }});
}

void Room::queueFrames(Texture** slot, const char* path, int frameCount, int perLoad) {
    loads.push_back({path, [slot, path, frameCount] { *slot = new Texture(path, true, frameCount, true); }});
    for (int first = 0; first < frameCount; first += perLoad)
        loads.push_back({path, [slot, perLoad] { (*slot)->loadFrames(perLoad); }});
}

void Room::queuePlayerLoads() {
    queueShader(&droidShader, DroidShaderPath);
    // The player class tells the droid from the character by this exact path (one middle wheel).
    queueTexture(&whiteTexture, Player::DroidTexturePath);
}

void Room::createPlayers(Shader* lighting) {
    player = new Player(playerMesh, lighting, playerTexture, dynamicsWorld, 1.0f);
    droid = new Player(droidMesh, droidShader, whiteTexture, dynamicsWorld, 1.0f);
    droid->setNormalMap(wheelTexture);
}

void Room::leaveWorldAfterStage() {
    releaseNotes();
    specialItem->leaveWorld();
    playersLeaveWorld();
    objects.clear();
    dynamicsWorld = nullptr;
}

void Room::playersLeaveWorld() {
    player->leaveWorld();
    droid->leaveWorld();
}

void Room::startPlayersOver(btDiscreteDynamicsWorld* world) {
    player->startOver(world);
    droid->startOver(world);
}

void Room::releaseRoomContent() {
    // The players go first: their bodies leave the world, and then nothing draws with their meshes any more.
    release(player);
    release(droid);
    release(droidShader);
    release(whiteTexture);
    release(playerMesh);
    release(playerTexture);
    release(droidMesh);
    release(wheelTexture);
    // The music before its system: releasing the system first would leave the sound handle dangling.
    if (music) {
        soundResult = music->release();
        music = nullptr;
    }
    if (soundSystem) {
        soundResult = soundSystem->release();
        soundSystem = nullptr;
    }
}

void Room::queueNoteMeshes() {
    queueMesh(&goodNoteMesh[0], "./res/BLENDER/Noten/goodnote1.dae");
    queueMesh(&goodNoteMesh[1], "./res/BLENDER/Noten/goodnote2.dae");
    queueMesh(&goodNoteMesh[2], "./res/BLENDER/Noten/goodnote3.dae");
    queueMesh(&badNoteMesh[0], "./res/BLENDER/Noten/badnote1.dae");
    queueMesh(&badNoteMesh[1], "./res/BLENDER/Noten/badnote2.dae");
    queueMesh(&badNoteMesh[2], "./res/BLENDER/Noten/badnote3.dae");
}

void Room::placeNotes(const NotePlacement* placements, std::size_t count, Shader* lighting, Texture* noteTexture) {
    Mesh* const noteMeshes[] = {goodNoteMesh[0], goodNoteMesh[1], goodNoteMesh[2],
                                badNoteMesh[0],  badNoteMesh[1],  badNoteMesh[2]};
    for (std::size_t i = 0; i < count; ++i) {
        const NotePlacement& placement = placements[i];
        Note* note = new Note(noteMeshes[placement.mesh], lighting, noteTexture, dynamicsWorld, placement.position,
                              placement.kind, 1.0f);
        notes.push_back(note);
        objects.push_back(note);
    }
}

void Room::releaseNotes() {
    // A collected note has already lost its body to the frame loop; its destructor then deletes only its record.
    for (Note*& note : notes) release(note);
    notes.clear();
}

void Room::releaseNoteMeshes() {
    for (Mesh*& mesh : goodNoteMesh) release(mesh);
    for (Mesh*& mesh : badNoteMesh) release(mesh);
}
