#include "audio/Audio.h"

#include "platform/AudioDriver.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cstdio>

namespace audio {

namespace {

// CD rate, 16-bit stereo: what every generated sound is written in, so loading rarely has to convert.
constexpr int MixFrequency = 44100;
constexpr int MixChannels = 2;
// About 23 ms per buffer: short enough for a jump sound to feel immediate, long enough not to underrun on
// a busy software renderer.
constexpr int MixBufferFrames = 1024;
// When every mixer channel is busy we grow by this many rather than steal a play that is still audible.
constexpr int ChannelGrowth = 16;
// Records of ended plays are kept this long before they are taken again: enough that a handle still held a
// little after its play ended keeps telling the truth about it, few enough that a long run (a jump sound per
// jump, a collect sound per note) does not pile them up.
constexpr size_t ChannelRecordsBeforeReuse = 64;

int deviceUsers = 0;      ///< systems between their init and their release
int liveSystemCount = 0;  ///< systems between System_Create and release
// The play each mixer channel was last given (0: none). A handle acts on its mixer channel only while the
// channel still carries the play the handle started, so a finished jump sound whose channel was taken by
// another play can no longer pause it.
std::vector<unsigned> channelPlay;
/// The group of the play each mixer channel was last given, beside channelPlay.
std::vector<Group> channelGroup;
unsigned nextPlay = 1;
int groupVolume[GROUP_COUNT] = {MAX_VOLUME, MAX_VOLUME};

/// The mixer's scale for a group's percent: 0 to MIX_MAX_VOLUME.
int mixerVolumeOf(Group group) { return (groupVolume[group] * MIX_MAX_VOLUME + MAX_VOLUME / 2) / MAX_VOLUME; }

bool openMixer() {
    AudioDriver::quietProbing();
    // The game ends on SIGINT and SIGTERM itself; SDL's own handlers would turn them into a quit event that
    // nothing here reads, and the signals would be lost.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    if (Mix_OpenAudio(MixFrequency, MIX_DEFAULT_FORMAT, MixChannels, MixBufferFrames) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    return true;
}

void trackAllocatedChannels() {
    const size_t count = static_cast<size_t>(std::max(0, Mix_AllocateChannels(-1)));
    channelPlay.resize(count, 0);
    channelGroup.resize(count, EFFECTS);
}

bool acquireDevice() {
    if (deviceUsers > 0) {
        ++deviceUsers;
        return true;
    }
    if (!openMixer()) {
        // A machine without sound (a server, a container) still plays the game: the dummy driver accepts
        // and discards everything. The override priority wins over an SDL_AUDIODRIVER naming the broken
        // driver; it is dropped again so that the next open tries the user's choice first.
        std::fprintf(stderr, "No audio device (%s), the game runs without sound\n", SDL_GetError());
        SDL_SetHintWithPriority(SDL_HINT_AUDIODRIVER, "dummy", SDL_HINT_OVERRIDE);
        bool opened = openMixer();
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
        if (!opened) return false;
    }
    channelPlay.clear();
    channelGroup.clear();
    trackAllocatedChannels();
    ++deviceUsers;
    return true;
}

void releaseDevice() {
    if (deviceUsers == 0) return;
    if (--deviceUsers > 0) return;
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    channelPlay.clear();
    channelGroup.clear();
}

/// The first mixer channel with nothing on it, paused plays counting as something; -1 when all are taken.
int freeMixerChannel() {
    const int count = Mix_AllocateChannels(-1);
    for (int mixerChannel = 0; mixerChannel < count; ++mixerChannel)
        if (!Mix_Playing(mixerChannel)) return mixerChannel;
    return -1;
}

void ensureChannels(int count) {
    if (Mix_AllocateChannels(-1) < count) Mix_AllocateChannels(count);
    trackAllocatedChannels();
}

}  // namespace

void setVolume(Group group, int percent) {
    if (group < 0 || group >= GROUP_COUNT) return;
    groupVolume[group] = std::clamp(percent, 0, MAX_VOLUME);
    if (deviceUsers == 0) return;
    // The plays going on now, so that a player moving a slider hears it at once.
    for (size_t mixerChannel = 0; mixerChannel < channelPlay.size(); ++mixerChannel)
        if (channelPlay[mixerChannel] != 0 && channelGroup[mixerChannel] == group)
            Mix_Volume(static_cast<int>(mixerChannel), mixerVolumeOf(group));
}

int volume(Group group) { return group >= 0 && group < GROUP_COUNT ? groupVolume[group] : 0; }

Result System_Create(System** system) {
    if (!system) return ERR_INVALID;
    *system = new System();
    ++liveSystemCount;
    return OK;
}

Result openSystemWithSound(System** system, const char* path, unsigned mode, Sound** sound) {
    Result created = System_Create(system);
    if (!system || !*system) return created;
    (*system)->setOutput(OUTPUT_DEFAULT);
    (*system)->init(GAME_CHANNELS, INIT_NORMAL, nullptr);
    return (*system)->createSound(path, mode, nullptr, sound);
}

// ---- Sound ----

Sound::~Sound() {
    if (chunk) Mix_FreeChunk(chunk);
}

Result Sound::release() {
    System* system = owner;
    system->stopChannels(this);
    system->sounds.erase(std::remove(system->sounds.begin(), system->sounds.end(), this), system->sounds.end());
    delete this;
    return OK;
}

void Sound::setGroup(Group group) {
    if (group >= 0 && group < GROUP_COUNT) soundGroup = group;
}

Group Sound::group() const { return soundGroup; }

bool Sound::isLoaded() const { return chunk != nullptr; }

unsigned Sound::mode() const { return playMode; }

double Sound::lengthSeconds() const {
    int frequency = 0, channelCount = 0;
    Uint16 format = 0;
    if (!chunk || !Mix_QuerySpec(&frequency, &format, &channelCount)) return 0.0;
    double bytesPerSecond = double(frequency) * channelCount * (SDL_AUDIO_BITSIZE(format) / 8);
    return bytesPerSecond > 0.0 ? chunk->alen / bytesPerSecond : 0.0;
}

// ---- Channel ----

bool Channel::ownsMixerChannel() const {
    return deviceUsers > 0 && mixerChannel >= 0 && static_cast<size_t>(mixerChannel) < channelPlay.size() &&
           channelPlay[mixerChannel] == generation;
}

Result Channel::setPaused(bool paused) {
    if (!ownsMixerChannel() || !Mix_Playing(mixerChannel)) return ERR_INVALID;
    if (paused)
        Mix_Pause(mixerChannel);
    else
        Mix_Resume(mixerChannel);
    return OK;
}

Result Channel::stop() {
    if (!ownsMixerChannel()) return ERR_INVALID;
    Mix_HaltChannel(mixerChannel);
    channelPlay[mixerChannel] = 0;
    mixerChannel = -1;
    return OK;
}

bool Channel::isPlaying() const { return ownsMixerChannel() && Mix_Playing(mixerChannel); }

bool Channel::isPaused() const { return isPlaying() && Mix_Paused(mixerChannel); }

int Channel::mixerVolume() const { return isPlaying() ? Mix_Volume(mixerChannel, -1) : -1; }

// ---- System ----

System::~System() {
    for (Sound* sound : sounds) delete sound;
    for (Channel* channel : channels) delete channel;
}

void System::stopChannels(const Sound* only) {
    for (Channel* channel : channels) {
        if (!channel->ownsMixerChannel()) continue;
        if (only && Mix_GetChunk(channel->mixerChannel) != only->chunk) continue;
        Mix_HaltChannel(channel->mixerChannel);
        channelPlay[channel->mixerChannel] = 0;
        channel->mixerChannel = -1;
    }
}

Channel* System::reusableChannel() {
    if (channels.size() < ChannelRecordsBeforeReuse) return nullptr;
    Channel* oldest = nullptr;
    for (Channel* channel : channels) {
        if (channel->isPlaying()) continue;
        if (!oldest || channel->generation < oldest->generation) oldest = channel;
    }
    return oldest;
}

Result System::setOutput(int type) {
    // The output is chosen when the shared device opens; a system that already holds it cannot change it.
    if (holdsDevice) return ERR_INVALID;
    outputType = type;
    return OK;
}

Result System::init(int maxChannels, unsigned, void*) {
    if (!holdsDevice) {
        if (!acquireDevice()) return ERR_DEVICE;
        holdsDevice = true;
    }
    closed = false;
    ensureChannels(maxChannels);
    return OK;
}

Result System::createSound(const char* path, unsigned mode, void*, Sound** sound) {
    if (!sound) return ERR_INVALID;
    Sound* created = new Sound();
    created->playMode = mode;
    created->owner = this;
    sounds.push_back(created);
    *sound = created;
    // Decoding converts to the device's format, so it needs the device open; without it the sound stays empty.
    if (!holdsDevice) return ERR_DEVICE;
    if (!path) return ERR_INVALID;
    created->chunk = Mix_LoadWAV(path);
    if (!created->chunk) {
        std::fprintf(stderr, "Unable to load sound: %s (%s)\n", path, SDL_GetError());
        return ERR_FILE;
    }
    return OK;
}

Result System::playSound(int channelIndex, Sound* sound, bool paused, Channel** channel) {
    if (channel) *channel = nullptr;
    if (!sound || sound->owner != this) return ERR_INVALID;
    if (!holdsDevice || closed) return ERR_DEVICE;
    if (!sound->chunk) return ERR_FILE;

    int loops = sound->playMode == MODE_LOOP_NORMAL ? -1 : 0;
    int target = channelIndex;
    if (target >= 0) {
        ensureChannels(target + 1);
    } else {
        target = freeMixerChannel();
        if (target < 0) {
            target = Mix_AllocateChannels(-1);
            ensureChannels(target + ChannelGrowth);
        }
    }
    if (target >= Mix_AllocateChannels(-1)) return ERR_NO_CHANNEL;
    // The volume before the play starts: the mixer's thread may mix the play's first buffer at any moment after.
    Mix_Volume(target, mixerVolumeOf(sound->soundGroup));
    const int mixerChannel = Mix_PlayChannel(target, sound->chunk, loops);
    if (mixerChannel < 0) return ERR_NO_CHANNEL;
    if (paused) Mix_Pause(mixerChannel);
    channelGroup[mixerChannel] = sound->soundGroup;

    Channel* started = reusableChannel();
    if (!started) {
        started = new Channel();
        channels.push_back(started);
    }
    started->mixerChannel = mixerChannel;
    started->owner = this;
    started->generation = nextPlay++;
    channelPlay[mixerChannel] = started->generation;
    if (channel) *channel = started;
    return OK;
}

Result System::update() {
    // SDL_mixer mixes on its own thread; there is nothing to pump.
    return holdsDevice ? OK : ERR_DEVICE;
}

Result System::close() {
    if (holdsDevice) stopChannels(nullptr);
    closed = true;
    return OK;
}

Result System::release() {
    close();
    // Sounds go while the device is still open: freeing a chunk halts whatever mixer channel still reads it.
    for (Sound* sound : sounds) delete sound;
    sounds.clear();
    if (holdsDevice) releaseDevice();
    holdsDevice = false;
    --liveSystemCount;
    delete this;
    return OK;
}

int System::liveSystems() { return liveSystemCount; }

size_t System::channelRecords() const { return channels.size(); }

}  // namespace audio
