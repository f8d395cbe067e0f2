#pragma once
// The game's small audio layer: systems, sounds and channels over SDL2_mixer. Several systems may exist at
// once; they share one opened device. Results are codes that callers may store and ignore. A missing or
// undecodable file yields a sound that plays nothing.
#include <cstddef>
#include <vector>

struct Mix_Chunk;

namespace audio {

enum Result { OK = 0, ERR_FILE = 1, ERR_DEVICE = 2, ERR_INVALID = 3, ERR_NO_CHANNEL = 4 };

constexpr unsigned MODE_DEFAULT = 0;      ///< play once
constexpr unsigned MODE_LOOP_NORMAL = 2;  ///< loop until stopped
constexpr int CHANNEL_FREE = -1;
constexpr int OUTPUT_DEFAULT = 6;         ///< the platform's default output
constexpr unsigned INIT_NORMAL = 0;
/// Channels every system of the game opens: far more than the game ever plays at once.
constexpr int GAME_CHANNELS = 32;

class System;
class Sound;
class Channel;

/// What a sound is to the player, each with its own volume: the rooms' music, or the game's effects (jumps,
/// notes). A sound is an effect unless its owner says otherwise.
enum Group { EFFECTS = 0, MUSIC = 1, GROUP_COUNT = 2 };
constexpr int MAX_VOLUME = 100;
/// The loudness of every play of `group`, from 0 (silent) to MAX_VOLUME percent (as decoded): those playing now
/// at once, and those to come, whichever system plays them. Values outside are taken as the nearest end. Kept
/// while no device is open, and applied when one opens.
void setVolume(Group group, int percent);
int volume(Group group);

/// Creates a system; init opens (or shares) the device.
Result System_Create(System** system);
/// The way every owner of a system in the game starts one: created, on the default output, GAME_CHANNELS
/// channels, and the one sound at `path` loaded with `mode` into `*sound`. Returns the creation's result when
/// no system came of it (`*system` stays null), otherwise the load's.
Result openSystemWithSound(System** system, const char* path, unsigned mode, Sound** sound);

/// A whole decoded file, ready to be mixed on any number of channels at once. Owned by its system.
class Sound {
public:
    Result release();  ///< stops every channel playing it and frees it
    /// Its plays from now on take the volume of `group`; those already started keep theirs.
    void setGroup(Group group);
    Group group() const;
    bool isLoaded() const;
    unsigned mode() const;
    double lengthSeconds() const;

private:
    friend class System;
    Sound() = default;
    ~Sound();
    Mix_Chunk* chunk = nullptr;  ///< owned; null when the file could not be read or decoded
    unsigned playMode = MODE_DEFAULT;
    Group soundGroup = EFFECTS;
    System* owner = nullptr;     ///< not owned: the system that created it and lists it
};

/// One play of a sound on a mixer channel. Owned by its system and valid while that system lives, even after
/// the play has ended: the generation tells whether the mixer channel still plays what this handle started.
/// The system keeps a bounded number of records: once it holds 64, a new play takes over the record whose play
/// ended first, so a handle speaks for its own play only while that play goes on or has ended recently. A play
/// that still goes on, paused or not, keeps its record.
class Channel {
public:
    Result setPaused(bool paused);
    /// Ends its play for good, paused or not, and gives its mixer channel back; a play already over is left.
    Result stop();
    bool isPlaying() const;  ///< true while its play goes on, paused or not
    bool isPaused() const;   ///< true while its play goes on paused
    /// The mixer's own volume of its play, 0 (silent) to 128 (as decoded), read back from the mixer; -1 once the
    /// play has ended.
    int mixerVolume() const;

private:
    friend class System;
    Channel() = default;
    bool ownsMixerChannel() const;
    int mixerChannel = -1;  ///< SDL_mixer channel, -1 once stopped
    System* owner = nullptr;  ///< not owned: the system that created it and keeps it
    unsigned generation = 0;
};

/// An independent set of sounds and plays over the one shared device. The device is opened by the first
/// system's init and closed when the last system holding it is released.
class System {
public:
    Result setOutput(int outputType);
    Result init(int maxChannels, unsigned flags, void* extraDriverData);
    Result createSound(const char* path, unsigned mode, void* exinfo, Sound** sound);
    Result playSound(int channelIndex, Sound* sound, bool paused, Channel** channel);
    Result update();
    Result close();    ///< stops everything this system plays
    Result release();  ///< close, free its sounds and channels and itself

    /// Number of live systems (for tests of the rooms' audio ownership).
    static int liveSystems();
    /// Number of channel records this system holds (for tests that it stays bounded).
    size_t channelRecords() const;

private:
    friend Result System_Create(System**);
    friend class Sound;
    friend class Channel;
    System() = default;
    ~System();
    void stopChannels(const Sound* only);  ///< halts this system's plays (of one sound, or all when null)
    Channel* reusableChannel();            ///< the record to take for a new play, or null to add one

    std::vector<Sound*> sounds;      ///< owned; those not yet released
    std::vector<Channel*> channels;  ///< owned; never freed before the system, so handed-out handles stay valid
    int outputType = OUTPUT_DEFAULT;
    bool holdsDevice = false;        ///< counted among the device's users from init until release
    bool closed = false;             ///< close() was called; nothing plays until the next init
};

}  // namespace audio
