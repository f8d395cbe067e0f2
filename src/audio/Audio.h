#pragma once
// The game's small audio layer: systems, sounds and channels over SDL2_mixer. Several systems may exist at
// once; they share one opened device. Results are codes that callers may store and ignore. A missing or
// undecodable file yields a sound that plays nothing.
namespace audio {

enum Result { OK = 0, ERR_FILE = 1, ERR_DEVICE = 2, ERR_INVALID = 3, ERR_NO_CHANNEL = 4 };

constexpr unsigned MODE_DEFAULT = 0;      ///< play once
constexpr unsigned MODE_LOOP_NORMAL = 2;  ///< loop until stopped
constexpr int CHANNEL_FREE = -1;
constexpr int OUTPUT_DEFAULT = 6;         ///< the platform's default output
constexpr unsigned INIT_NORMAL = 0;

class System;
class Sound;
class Channel;

/// Creates a system; init opens (or shares) the device.
Result System_Create(System** system);

class Sound {
public:
    Result release();  ///< stops every channel playing it and frees it
    bool isLoaded() const;
    unsigned mode() const;
    double lengthSeconds() const;

private:
    friend class System;
    Sound() = default;
    ~Sound();
    struct Impl;
    Impl* impl = nullptr;
    System* owner = nullptr;
};

class Channel {
public:
    Result setPaused(bool paused);
    bool isPlaying() const;

private:
    friend class System;
    Channel() = default;
    int mixerChannel = -1;  ///< SDL_mixer channel, -1 once stopped
    System* owner = nullptr;
    unsigned generation = 0;
};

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

private:
    friend Result System_Create(System**);
    friend class Sound;
    friend class Channel;
    System() = default;
    ~System();
    struct Impl;
    Impl* impl = nullptr;
};

}  // namespace audio
