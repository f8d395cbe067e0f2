// The audio layer under SDL's "disk" driver, which writes the mixed output to a file at real-time pace: each
// test plays short generated sounds, waits until enough output exists, releases everything (closing the
// device flushes the file) and inspects the samples by their position in the file.
#include "audio/Audio.h"
#include "support/TestSupport.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int Rate = 44100;
constexpr int FrameBytes = 4;       // 16-bit stereo, the layer's device format
constexpr int Audible = 2000;       // a sine at half scale peaks near 16000
constexpr double ToneSeconds = 0.15;

/// 16-bit stereo PCM WAV of a 440 Hz sine at half scale.
void writeToneWav(const std::string& path, double seconds) {
    const uint32_t frames = static_cast<uint32_t>(seconds * Rate);
    const uint32_t dataBytes = frames * FrameBytes;
    std::string wav;
    auto put32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) wav += char((v >> (8 * i)) & 0xff); };
    auto put16 = [&](uint16_t v) { wav += char(v & 0xff); wav += char(v >> 8); };
    wav += "RIFF";
    put32(36 + dataBytes);
    wav += "WAVEfmt ";
    put32(16);
    put16(1);  // PCM
    put16(2);
    put32(Rate);
    put32(Rate * FrameBytes);
    put16(FrameBytes);
    put16(16);
    wav += "data";
    put32(dataBytes);
    for (uint32_t i = 0; i < frames; ++i) {
        int16_t v = static_cast<int16_t>(16000 * std::sin(2.0 * M_PI * 440.0 * i / Rate));
        put16(static_cast<uint16_t>(v));
        put16(static_cast<uint16_t>(v));
    }
    testsupport::writeFile(path, wav);
}

/// Points SDL at the disk driver with a fresh output file and provides the fixture sounds.
class AudioTest : public ::testing::Test {
protected:
    void SetUp() override {
        freshOutput();
        systemsBefore = audio::System::liveSystems();
    }
    void TearDown() override {
        EXPECT_EQ(audio::System::liveSystems(), systemsBefore);
        audio::setVolume(audio::MUSIC, audio::MAX_VOLUME);
        audio::setVolume(audio::EFFECTS, audio::MAX_VOLUME);
    }

    /// A new scratch folder with the tone and an empty output file for the next device opening.
    void freshOutput() {
        dir = testsupport::scratchDir();
        output = dir + "/mixed.raw";
        tone = dir + "/tone.wav";
        writeToneWav(tone, ToneSeconds);
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output.c_str(), 1);
    }

    static audio::System* startSystem() {
        audio::System* system = nullptr;
        EXPECT_EQ(audio::System_Create(&system), audio::OK);
        system->setOutput(audio::OUTPUT_DEFAULT);
        EXPECT_EQ(system->init(32, audio::INIT_NORMAL, nullptr), audio::OK);
        return system;
    }

    /// Lets the device run until the output file has grown by `seconds` of audio (bounded, in case it stalls).
    /// Waiting relative to what is written keeps the checks apart from how fast this machine is.
    void waitForMoreOutput(double seconds) const {
        std::error_code ec;
        const std::uintmax_t start = std::filesystem::file_size(output, ec);
        const std::uintmax_t wanted = (ec ? 0 : start) + static_cast<std::uintmax_t>(seconds * Rate) * FrameBytes;
        for (int i = 0; i < 500; ++i) {
            std::uintmax_t size = std::filesystem::file_size(output, ec);
            if (!ec && size >= wanted) return;
            SDL_Delay(10);
        }
        FAIL() << "the disk driver wrote no more output";
    }

    /// Left-channel samples of the output (both channels carry the same mono tone).
    std::vector<int16_t> readOutput() const {
        std::ifstream in(output, std::ios::binary);
        std::vector<int16_t> left;
        int16_t frame[2];
        while (in.read(reinterpret_cast<char*>(frame), sizeof frame)) left.push_back(frame[0]);
        return left;
    }

    static int peak(const std::vector<int16_t>& samples, double fromSeconds, double toSeconds) {
        size_t from = static_cast<size_t>(std::max(0.0, fromSeconds) * Rate);
        size_t to = std::min(samples.size(), static_cast<size_t>(toSeconds * Rate));
        int highest = 0;
        for (size_t i = from; i < to; ++i) highest = std::max(highest, std::abs(int(samples[i])));
        return highest;
    }

    /// Time of the first audible sample, or -1.
    static double firstAudible(const std::vector<int16_t>& samples) {
        for (size_t i = 0; i < samples.size(); ++i)
            if (std::abs(int(samples[i])) > Audible) return double(i) / Rate;
        return -1.0;
    }

    static double seconds(const std::vector<int16_t>& samples) { return double(samples.size()) / Rate; }

    std::string dir, output, tone;
    int systemsBefore = 0;
};

TEST_F(AudioTest, DeviceIsSixteenBitStereoAtCdRate) {
    audio::System* system = startSystem();
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    ASSERT_EQ(Mix_QuerySpec(&frequency, &format, &channels), 1);
    EXPECT_EQ(frequency, Rate);
    EXPECT_EQ(format, AUDIO_S16SYS);
    EXPECT_EQ(channels, 2);
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    system->release();
}

// A one-shot sound is heard for its length and then stops; a looping one goes on past its own length.
TEST_F(AudioTest, PlayedSoundIsAudibleAndOnlyALoopOutlastsItsLength) {
    struct Case {
        unsigned mode;
        bool audibleAfterItsLength;
    };
    for (Case c : {Case{audio::MODE_DEFAULT, false}, Case{audio::MODE_LOOP_NORMAL, true}}) {
        SCOPED_TRACE(c.mode);
        freshOutput();
        audio::System* system = startSystem();
        audio::Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(tone.c_str(), c.mode, nullptr, &sound), audio::OK);
        EXPECT_TRUE(sound->isLoaded());
        EXPECT_NEAR(sound->lengthSeconds(), ToneSeconds, 0.001);
        audio::Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(audio::CHANNEL_FREE, sound, false, &channel), audio::OK);
        ASSERT_NE(channel, nullptr);
        system->update();
        waitForMoreOutput(0.5);
        sound->release();
        system->close();
        system->release();

        std::vector<int16_t> out = readOutput();
        double start = firstAudible(out);
        ASSERT_GE(start, 0.0) << "nothing was heard";
        ASSERT_GE(seconds(out), start + 2 * ToneSeconds + 0.05);
        EXPECT_GT(peak(out, start, start + ToneSeconds - 0.02), Audible);
        int after = peak(out, start + ToneSeconds + 0.03, start + 2 * ToneSeconds);
        if (c.audibleAfterItsLength)
            EXPECT_GT(after, Audible);
        else
            EXPECT_LT(after, Audible);
    }
}

TEST_F(AudioTest, PausingTheChannelSilencesItsLoop) {
    audio::System* system = startSystem();
    audio::Sound* music = nullptr;
    system->createSound(tone.c_str(), audio::MODE_LOOP_NORMAL, nullptr, &music);
    audio::Channel* channel = nullptr;
    system->playSound(audio::CHANNEL_FREE, music, false, &channel);
    system->update();
    waitForMoreOutput(0.2);
    EXPECT_EQ(channel->setPaused(true), audio::OK);
    EXPECT_TRUE(channel->isPlaying()) << "a paused play still holds its channel";
    waitForMoreOutput(0.45);
    music->release();
    system->release();

    // The pause lands within about 0.1 s of the file size seen when it was made (file and mixer buffers).
    std::vector<int16_t> out = readOutput();
    ASSERT_GE(seconds(out), 0.65);
    EXPECT_GT(peak(out, 0.0, seconds(out) - 0.45), Audible);
    EXPECT_LT(peak(out, seconds(out) - 0.25, seconds(out)), Audible);
}

// The music and the effects each have their volume, changed while they play and heard at once: a group at 0 is
// silent whatever the other's volume, read back from the mixer and heard in its output; a new play takes its
// group's volume from its first buffer.
TEST_F(AudioTest, MusicAndEffectsVolumesSilenceOnlyTheirOwnGroupAtOnce) {
    struct Case {
        audio::Group playing;
        int music, effects;
        int mixerVolume;  // of the play, 0 to 128
    };
    const Case cases[] = {
        {audio::MUSIC, 0, 100, 0},
        {audio::MUSIC, 100, 0, 128},
        {audio::EFFECTS, 100, 0, 0},
        {audio::EFFECTS, 0, 100, 128},
        {audio::MUSIC, 50, 0, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "group " << c.playing << ", music " << c.music << ", effects " << c.effects);
        freshOutput();
        audio::setVolume(audio::MUSIC, audio::MAX_VOLUME);
        audio::setVolume(audio::EFFECTS, audio::MAX_VOLUME);
        audio::System* system = startSystem();
        audio::Sound* sound = nullptr;
        system->createSound(tone.c_str(), audio::MODE_LOOP_NORMAL, nullptr, &sound);
        sound->setGroup(c.playing);
        audio::Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(audio::CHANNEL_FREE, sound, false, &channel), audio::OK);
        EXPECT_EQ(channel->mixerVolume(), 128);
        waitForMoreOutput(0.2);
        audio::setVolume(audio::MUSIC, c.music);
        audio::setVolume(audio::EFFECTS, c.effects);
        EXPECT_EQ(audio::volume(audio::MUSIC), c.music);
        EXPECT_EQ(audio::volume(audio::EFFECTS), c.effects);
        EXPECT_EQ(channel->mixerVolume(), c.mixerVolume) << "the play going on takes its group's volume";
        waitForMoreOutput(0.45);
        audio::Channel* again = nullptr;
        ASSERT_EQ(system->playSound(audio::CHANNEL_FREE, sound, false, &again), audio::OK);
        EXPECT_EQ(again->mixerVolume(), c.mixerVolume) << "a new play takes its group's volume";
        sound->release();
        system->release();

        // The change lands within about 0.1 s of the output seen when it was made (file and mixer buffers).
        std::vector<int16_t> out = readOutput();
        ASSERT_GE(seconds(out), 0.65);
        EXPECT_GT(peak(out, 0.0, seconds(out) - 0.45), Audible) << "heard before the change";
        const int after = peak(out, seconds(out) - 0.25, seconds(out));
        if (c.mixerVolume == 0)
            EXPECT_EQ(after, 0) << "silent after the change";
        else
            EXPECT_GT(after, Audible * c.mixerVolume / 128) << "still heard after the change";
    }
}

// Once a one-shot play has ended its mixer channel is free for the next play; the old handle must not
// pause the newcomer.
TEST_F(AudioTest, StaleChannelHandleLeavesTheNextPlayOnItsMixerChannelAlone) {
    audio::System* system = startSystem();
    audio::Sound* blip = nullptr;
    audio::Sound* music = nullptr;
    system->createSound(tone.c_str(), audio::MODE_DEFAULT, nullptr, &blip);
    system->createSound(tone.c_str(), audio::MODE_LOOP_NORMAL, nullptr, &music);
    audio::Channel* jump = nullptr;
    system->playSound(audio::CHANNEL_FREE, blip, false, &jump);
    ASSERT_EQ(Mix_Playing(0), 1);
    waitForMoreOutput(ToneSeconds + 0.2);
    EXPECT_FALSE(jump->isPlaying());

    audio::Channel* loop = nullptr;
    system->playSound(audio::CHANNEL_FREE, music, false, &loop);
    ASSERT_EQ(Mix_Playing(0), 1);
    ASSERT_EQ(Mix_Playing(-1), 1) << "the loop should have taken the freed mixer channel 0";
    EXPECT_NE(jump->setPaused(true), audio::OK);
    EXPECT_TRUE(loop->isPlaying());
    EXPECT_EQ(Mix_Paused(0), 0);
    waitForMoreOutput(0.3);
    system->release();

    std::vector<int16_t> out = readOutput();
    EXPECT_GT(peak(out, seconds(out) - 0.1, seconds(out)), Audible);
}

TEST_F(AudioTest, MissingOrUndecodableFileGivesASilentHarmlessSound) {
    static const char notAWave[] = "RIFF\x10\0\0\0WAVEnot really a wave file";
    const std::string garbage = dir + "/garbage.wav";
    testsupport::writeFile(garbage, std::string(notAWave, sizeof notAWave - 1));
    for (const std::string& path : {dir + "/missing.wav", garbage}) {
        SCOPED_TRACE(path);
        freshOutput();
        audio::System* system = startSystem();
        audio::Sound* sound = nullptr;
        testing::internal::CaptureStderr();
        EXPECT_EQ(system->createSound(path.c_str(), audio::MODE_LOOP_NORMAL, nullptr, &sound), audio::ERR_FILE);
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_NE(err.find("Unable to load sound: " + path), std::string::npos) << err;
        ASSERT_NE(sound, nullptr);
        EXPECT_FALSE(sound->isLoaded());
        EXPECT_EQ(sound->lengthSeconds(), 0.0);

        auto* bogus = reinterpret_cast<audio::Channel*>(0x1);
        audio::Channel* channel = bogus;
        EXPECT_NE(system->playSound(audio::CHANNEL_FREE, sound, false, &channel), audio::OK);
        EXPECT_EQ(channel, nullptr);
        system->update();
        EXPECT_EQ(Mix_Playing(-1), 0);
        waitForMoreOutput(0.15);
        // Its result says nothing (always OK); that the release took it off the system's list shows in the
        // system's release below, which would free it a second time.
        sound->release();
        system->close();
        system->release();
        EXPECT_LT(peak(readOutput(), 0.0, 10.0), Audible);
    }
}

// The game, each room and each player own a system; they share one device, which closes with the last.
// Each system stops only its own plays, and releasing a sound stops only that sound.
TEST_F(AudioTest, SystemsShareOneDeviceThatClosesWithTheLast) {
    ASSERT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0) << "a device left open by an earlier test";
    audio::System* game = startSystem();
    audio::System* room = startSystem();
    EXPECT_EQ(audio::System::liveSystems(), systemsBefore + 2);
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 1) << "opened once, not once per system";

    audio::Sound* collect = nullptr;
    audio::Sound* music = nullptr;
    audio::Sound* applause = nullptr;
    game->createSound(tone.c_str(), audio::MODE_LOOP_NORMAL, nullptr, &collect);
    room->createSound(tone.c_str(), audio::MODE_LOOP_NORMAL, nullptr, &music);
    room->createSound(tone.c_str(), audio::MODE_LOOP_NORMAL, nullptr, &applause);
    audio::Channel *collectChannel = nullptr, *musicChannel = nullptr, *applauseChannel = nullptr;
    game->playSound(audio::CHANNEL_FREE, collect, false, &collectChannel);
    room->playSound(audio::CHANNEL_FREE, music, false, &musicChannel);
    room->playSound(audio::CHANNEL_FREE, applause, false, &applauseChannel);
    EXPECT_EQ(Mix_Playing(-1), 3);

    applause->release();
    EXPECT_FALSE(applauseChannel->isPlaying());
    EXPECT_TRUE(musicChannel->isPlaying());

    game->close();
    EXPECT_FALSE(collectChannel->isPlaying());
    EXPECT_EQ(Mix_Playing(-1), 1);
    collect->release();
    game->release();
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 1) << "the room still needs the device";
    EXPECT_TRUE(musicChannel->isPlaying());

    room->release();
    EXPECT_EQ(Mix_QuerySpec(nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(audio::System::liveSystems(), systemsBefore);
}

TEST_F(AudioTest, PlaysBeyondTheInitialChannelsTakeNewOnes) {
    audio::System* system = startSystem();
    audio::Sound* music = nullptr;
    system->createSound(tone.c_str(), audio::MODE_LOOP_NORMAL, nullptr, &music);
    std::vector<audio::Channel*> plays;
    for (int i = 0; i < 40; ++i) {
        audio::Channel* channel = nullptr;
        ASSERT_EQ(system->playSound(audio::CHANNEL_FREE, music, false, &channel), audio::OK) << i;
        plays.push_back(channel);
    }
    EXPECT_EQ(Mix_Playing(-1), 40);
    for (audio::Channel* channel : plays) EXPECT_TRUE(channel->isPlaying());
    system->release();
}

// A long run plays a jump sound per jump and a collect sound per note. The records of ended plays are taken
// again, so their number stays bounded, while the music, paused after the room switch, keeps its own.
TEST_F(AudioTest, EndedPlaysGiveUpTheirRecordsButTheMusicKeepsItsOwn) {
    audio::System* system = startSystem();
    audio::Sound* blip = nullptr;
    audio::Sound* music = nullptr;
    system->createSound(tone.c_str(), audio::MODE_DEFAULT, nullptr, &blip);
    system->createSound(tone.c_str(), audio::MODE_LOOP_NORMAL, nullptr, &music);
    audio::Channel* musicChannel = nullptr;
    system->playSound(audio::CHANNEL_FREE, music, false, &musicChannel);
    ASSERT_EQ(Mix_Playing(0), 1);
    ASSERT_EQ(musicChannel->setPaused(true), audio::OK);

    for (int i = 0; i < 500; ++i) {
        audio::Channel* jump = nullptr;
        ASSERT_EQ(system->playSound(audio::CHANNEL_FREE, blip, false, &jump), audio::OK) << i;
        ASSERT_TRUE(jump->isPlaying()) << i;
        // Ending every play but the music's stands in for waiting until each short sound has run out.
        for (int m = 1; m < Mix_AllocateChannels(-1); ++m) Mix_HaltChannel(m);
        ASSERT_FALSE(jump->isPlaying()) << i;
    }
    EXPECT_LE(system->channelRecords(), 64u);
    EXPECT_TRUE(musicChannel->isPlaying());
    EXPECT_EQ(Mix_Paused(0), 1);
    EXPECT_EQ(musicChannel->setPaused(false), audio::OK);
    EXPECT_EQ(Mix_Paused(0), 0);
    system->release();
}

// Without a usable device the layer says so once and carries on with the silent dummy driver; the next
// time the device opens it tries the user's choice again.
TEST_F(AudioTest, UnusableDriverFallsBackToSilence) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    testing::internal::CaptureStderr();
    audio::System* system = startSystem();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "dummy");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("No audio device"), std::string::npos) << err;

    audio::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(tone.c_str(), audio::MODE_DEFAULT, nullptr, &sound), audio::OK);
    audio::Channel* channel = nullptr;
    EXPECT_EQ(system->playSound(audio::CHANNEL_FREE, sound, false, &channel), audio::OK);
    EXPECT_NE(channel, nullptr);
    system->release();

    setenv("SDL_AUDIODRIVER", "disk", 1);
    system = startSystem();
    EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    system->release();
}

}  // namespace
