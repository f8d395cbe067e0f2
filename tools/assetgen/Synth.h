#pragma once
// A small synthesiser for the game's sounds: a mono sample buffer at 44.1 kHz, a few instrument voices
// that add notes into it, and writers for 16-bit PCM WAV and (through libmp3lame) MP3. A buffer marked
// as a loop wraps the tails of its last notes round to its start, so the file loops without a click.
#include <string>
#include <vector>

class Synth {
public:
    static constexpr int Rate = 44100;

    Synth(double seconds, bool loop);

    std::vector<float> samples;
    bool loop;

    enum class Voice { Bell, Blip, Strings, Violin, Cello, Pluck, Bass, Lead, PowerChord, Pad, Kick, Snare, HiHat, Crash };

    /// Adds one note: start and length in seconds, frequency in Hz (ignored by drums), gain 0..1.
    void note(Voice voice, double start, double length, double frequency, float gain);
    /// Scales the whole buffer so that its loudest sample reaches `peak`.
    void normalise(float peak);
    /// Fades the last `seconds` to silence (a non-looping ending, or the rest before an MP3 seam).
    void fadeOut(double seconds);

    bool writeWav(const std::string& path) const;
    bool writeMp3(const std::string& path, int kbps) const;

private:
    void add(long index, float value);
    unsigned noiseState = 0x12345678u;  ///< the same noise on every run
    float noise();
};

/// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double midiToHz(double note);
