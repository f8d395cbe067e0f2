#pragma once
// Common base of the three rooms: the player resources, both players, the music and its audio system, the
// note shapes and notes of a stage, and the ordered list of objects the frame loop draws. A real room (Rockroom,
// Classicroom, Simpleroom) owns all of it and releases it in its destructor; a plain Room copy owns nothing. The
// frame loop only points at the room being played, so no second owner of a room's content ever exists.
#include <cstddef>
#include <functional>
#include <vector>

#include "audio/Audio.h"
#include "render/StageTop.h"

class btDiscreteDynamicsWorld;
class SceneObject;
class SkySphere;
class Player;
class Mesh;
class Texture;
class Shader;
class Note;
struct NotePlacement;

class Room {
public:
    static constexpr const char* PlayerMeshPath = "./res/BLENDER/Character/player.dae";
    static constexpr const char* PlayerTexturePath = "./res/BLENDER/Character/characterTexture.png";
    static constexpr const char* DroidMeshPath = "./res/BLENDER/Character/droid.dae";
    static constexpr const char* WheelTexturePath = "./res/wheel.png";

    /// Loads the player mesh and texture, the droid mesh and the wheel texture (in that order). Without a world
    /// it loads nothing: an empty room, which a real room can be copied into.
    explicit Room(btDiscreteDynamicsWorld* world);
    Room(const Room& other) = default;
    Room& operator=(const Room& other) = default;
    /// Releases the list's storage only; the derived rooms release what they own.
    virtual ~Room() = default;

    std::vector<SceneObject*> getObjects() const { return objects; }

    /// Loads the next of the files that buildLevel builds the room's objects from (a mesh, a texture, a program,
    /// or a share of a cinema's frames), so that a caller can spread them over loop iterations; false, loading
    /// nothing, once all are in. buildLevel loads whatever is still missing first. Touches no physics world.
    bool loadNext();
    bool loaded() const { return loadsDone == loads.size(); }
    /// What loadNext loads next (a file's path), empty once all are in.
    const char* nextLoad() const { return loaded() ? "" : loads[loadsDone].what; }
    /// The loads done and all there are: how far the room's loading has come.
    std::size_t loadsDone = 0;
    std::size_t loadCount() const { return loads.size(); }

    std::vector<SceneObject*> objects;  ///< not owned (the room owns them through its own members), in drawing order
    btDiscreteDynamicsWorld* dynamicsWorld;  ///< not owned
    SkySphere* skySphere = nullptr;  ///< owned
    SceneObject* specialItem = nullptr;  ///< not owned: the goal item, owned by the derived room
    /// Not owned: the object whose flat top hides the sky behind it (the sky then leaves those triangles
    /// out), owned by the derived room; none in a room without a stage.
    SceneObject* stage = nullptr;
    StageTop stageTop;  ///< the stage's top, found when the sky is first drawn after it
    audio::Sound* music = nullptr;  ///< owned
    audio::System* soundSystem = nullptr;  ///< owned
    audio::Result soundResult = audio::OK;
    Player* player = nullptr;  ///< owned
    Mesh* playerMesh = nullptr;  ///< owned
    Texture* playerTexture = nullptr;  ///< owned
    Player* droid = nullptr;  ///< owned
    Mesh* droidMesh = nullptr;  ///< owned
    Texture* wheelTexture = nullptr;  ///< owned
    Shader* droidShader = nullptr;     ///< owned; "./shader/normalmapping" of the droid
    Texture* whiteTexture = nullptr;   ///< owned; the droid's white texture
    Mesh* goodNoteMesh[3] = {nullptr, nullptr, nullptr};  ///< owned
    Mesh* badNoteMesh[3] = {nullptr, nullptr, nullptr};  ///< owned
    std::vector<Note*> notes;  ///< owned; in objects too

protected:
    /// One load of loadNext, queued by the room's constructor in the order buildLevel used to load them.
    struct Load {
        const char* what;  ///< the file, for a benchmark's list of steps
        std::function<void()> run;
    };
    /// Every load a copy of the room is given still fills the original's members: a copy never loads.
    std::vector<Load> loads;
    void queueMesh(Mesh** slot, const char* path);
    void queueTexture(Texture** slot, const char* path);
    void queueShader(Shader** slot, const char* path);
    /// A numbered image sequence, `perLoad` frames a load.
    void queueFrames(Texture** slot, const char* path, int frameCount, int perLoad);
    /// Every queued load not done yet, in order.
    void loadRest();

    /// Opens the room's own audio system and loads its looping music (nothing is played here).
    void openAudio(const char* musicPath);
    /// The droid's shader and white texture, which createPlayers gives the droid.
    void queuePlayerLoads();
    /// First steps of every buildLevel: the character, then the droid (its shader and texture loaded ahead).
    void createPlayers(Shader* lighting);
    /// Both vehicles out of their world, the character first (as releaseRoomContent takes them out).
    void playersLeaveWorld();
    /// The end of every room's leaveWorld, after its stage and its screen: the notes deleted, the goal item and
    /// both vehicles out of the world, the object list emptied and the world forgotten.
    void leaveWorldAfterStage();
    /// Both vehicles as createPlayers made them, in `world`, the character first.
    void startPlayersOver(btDiscreteDynamicsWorld* world);
    /// For the derived destructors: both players, the droid's shader and texture, the player resources,
    /// then the music and the audio system. Null members are skipped.
    void releaseRoomContent();

    /// The three good and three bad note shapes, in that order; both stages load them right after the players'.
    void queueNoteMeshes();
    /// Creates one note per placement, in table order, and lists each in notes and in objects: the table order
    /// is the order the notes enter the world and are drawn in.
    void placeNotes(const NotePlacement* placements, std::size_t count, Shader* lighting, Texture* noteTexture);
    /// Takes every note out of the world and deletes it; called before the note shapes go.
    void releaseNotes();
    void releaseNoteMeshes();

    /// Deletes what `pointer` owns (nothing when null) and forgets it.
    template <typename T>
    static void release(T*& pointer) {
        delete pointer;
        pointer = nullptr;
    }
};
