/*
 * Additive sound rendering into a mono float buffer, which is then shaped and written as WAV or
 * MP3. Each call to note() computes one note sample by sample from sines, envelopes and noise, and
 * add() mixes it over what is already there, so notes may overlap freely. Levels may pass 1 while
 * mixing; normalise() brings the finished mix to a chosen peak, and so belongs after the last note
 * and after fadeOut(). The writers leave the buffer unchanged and convert it to 16-bit samples
 * through toPcm().
 */
#include "Synth.h"

#include <lame/lame.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>

namespace {
const double Pi = 3.14159265358979323846;
const int TableSize = 8192;

/// Sine of a phase given in cycles, from a table: exact enough for music, and fast.
float tableSin(double cycles) {
    // Built on the first call. The extra entry at the end repeats the start of the cycle, so
    // interpolation from index 8191 can still read table[i + 1].
    static std::vector<float> table = [] {
        std::vector<float> t(TableSize + 1);
        for (int i = 0; i <= TableSize; ++i) t[i] = static_cast<float>(std::sin(2 * Pi * i / TableSize));
        return t;
    }();
    double f = (cycles - std::floor(cycles)) * TableSize;
    int i = static_cast<int>(f);
    float frac = static_cast<float>(f - i);
    return table[i] + (table[i + 1] - table[i]) * frac;
}

/// Attack-sustain-release envelope; `held` is the note's length, the release follows it.
float envelope(double t, double attack, double held, double release) {
    if (t < 0) return 0;
    if (t < attack) return static_cast<float>(t / attack);
    if (t < held) return 1;
    if (t < held + release) return static_cast<float>(1 - (t - held) / release);
    return 0;
}

/// A bowed or blown tone: harmonics falling off as 1/h^rolloff, with vibrato that sets in gently.
float harmonicTone(double t, double freq, int harmonics, double rolloff, double vibratoRate, double vibratoDepth) {
    // The offset is the integral of a cosine, so the pitch swings by the fraction vibratoDepth:
    // 0.006 means about 0.6% either way. The depth grows over the first 0.3 s.
    double vib = vibratoRate > 0
                     ? vibratoDepth * std::min(1.0, t / 0.3) * std::sin(2 * Pi * vibratoRate * t) / (2 * Pi * vibratoRate)
                     : 0.0;
    double phase = freq * (t + vib);
    float sum = 0, norm = 0;
    for (int h = 1; h <= harmonics; ++h) {
        // Harmonics above 19845 Hz are left out, as those past half the sample rate would fold
        // back as false tones.
        if (freq * h > Synth::Rate * 0.45) break;
        float a = static_cast<float>(1.0 / std::pow(h, rolloff));
        sum += a * tableSin(phase * h);
        norm += a;
    }
    // Dividing by the summed weights keeps the level similar however many harmonics fitted; norm
    // is 0 when even the fundamental was too high.
    return norm > 0 ? sum / norm * 1.6f : 0;
}
}  // namespace

Synth::Synth(double seconds, bool loopIt) : samples(static_cast<size_t>(seconds * Rate), 0.0f), loop(loopIt) {}

// In a loop an index past either end wraps: with n = 100, 105 lands on 5 and -1 on 99. Otherwise
// samples outside the buffer are dropped.
void Synth::add(long index, float value) {
    long n = static_cast<long>(samples.size());
    if (loop) index = ((index % n) + n) % n;
    if (index >= 0 && index < n) samples[index] += value;
}

// Takes 16 middle bits of a linear congruential generator and maps them to -1 up to just under 1.
// The state carries on from note to note, so changing the order of drum notes changes their noise.
float Synth::noise() {
    noiseState = noiseState * 1664525u + 1013904223u;
    return static_cast<float>((noiseState >> 8) & 0xffff) / 32768.0f - 1.0f;
}

void Synth::note(Voice voice, double start, double length, double f, float gain) {
    long first = static_cast<long>(std::lround(start * Rate));
    // Time rendered beyond `length`. It must cover the voice's release below, or the note is cut
    // off with a click: Pad releases over 1.8 s and gets 2.0.
    double tail = 0.4;
    switch (voice) {
        case Voice::Bell: tail = 1.5; break;
        case Voice::Pad: tail = 2.0; break;
        case Voice::Crash: tail = 2.5; break;
        case Voice::Strings: case Voice::Cello: tail = 0.6; break;
        case Voice::Pluck: tail = 1.2; break;
        default: break;
    }
    long count = static_cast<long>((length + tail) * Rate);
    float prevNoise = 0, lowpass = 0;
    for (long i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / Rate;
        float v = 0;
        switch (voice) {
            case Voice::Bell: {
                // Each row is frequency ratio, level and decay time in seconds. The decay ignores
                // `length`, which only affects how long the bell is rendered.
                static const double partials[5][3] = {{1.0, 0.6, 0.9}, {2.0, 0.25, 0.5}, {2.76, 0.3, 0.35}, {5.4, 0.12, 0.2}, {8.9, 0.05, 0.1}};
                for (const auto& p : partials) v += static_cast<float>(p[1] * std::exp(-t / p[2])) * tableSin(f * p[0] * t);
                v *= std::min(1.0f, static_cast<float>(t / 0.002));
                break;
            }
            case Voice::Blip: {
                // Exponential sweep: phase is the integral of f * (ratio)^(t/length).
                double k = std::log(3.4) / length;
                // The frequency is f * exp(k * t), rising from 260 Hz to 884 Hz for a note at 260.
                // `length` must be above zero.
                double phase = f * (std::exp(k * t) - 1) / k;
                v = tableSin(phase) + 0.3f * tableSin(3 * phase) + 0.12f * tableSin(5 * phase);
                v *= envelope(t, 0.004, 0.0, length) * 0.8f;
                break;
            }
            case Voice::Strings: v = harmonicTone(t, f, 8, 1.0, 5.2, 0.004) * envelope(t, 0.22, length, 0.45) * 0.7f; break;
            case Voice::Violin: v = harmonicTone(t, f, 10, 0.9, 5.8, 0.006) * envelope(t, 0.06, length, 0.25); break;
            case Voice::Cello: v = harmonicTone(t, f, 10, 0.8, 5.0, 0.004) * envelope(t, 0.09, length, 0.4); break;
            case Voice::Pluck: {
                // Higher harmonics start weaker and die sooner: the first decays at 4 per second,
                // the sixth at 11.5.
                for (int h = 1; h <= 6; ++h) v += static_cast<float>(std::exp(-t * (2.5 + h * 1.5)) / h) * tableSin(f * h * t);
                v *= std::min(1.0f, static_cast<float>(t / 0.003));
                break;
            }
            case Voice::Bass: {
                v = harmonicTone(t, f, 10, 1.0, 0, 0) * envelope(t, 0.005, length, 0.05);
                v = std::tanh(v * 1.5f);
                break;
            }
            case Voice::Lead: {
                v = harmonicTone(t, f, 14, 1.0, 6.0, 0.008) * envelope(t, 0.01, length, 0.12);
                // The envelope is applied before tanh, so the distortion eases as the note fades.
                // PowerChord applies it afterwards and keeps its full drive to the end.
                v = std::tanh(v * 2.5f) * 0.8f;
                break;
            }
            case Voice::PowerChord: {
                // 1.4983 is seven equal-tempered semitones, a fifth. The three tones are summed
                // before tanh so that they distort together, as through one amplifier.
                float root = harmonicTone(t, f, 14, 1.0, 0, 0), fifth = harmonicTone(t, f * 1.4983, 14, 1.0, 0, 0);
                float octave = harmonicTone(t, f * 2.0, 10, 1.0, 0, 0);
                v = std::tanh((root + fifth + 0.6f * octave) * 2.2f) * envelope(t, 0.004, length, 0.06) * 0.7f;
                break;
            }
            case Voice::Pad: {
                // Two sines 0.3% either side of f beat slowly against each other, about 1.6 times
                // a second at middle C.
                v = (tableSin(f * 1.003 * t) + tableSin(f * 0.997 * t) + 0.35f * tableSin(2 * f * t)) * 0.45f;
                v *= envelope(t, 1.0, length, 1.8);
                break;
            }
            case Voice::Kick: {
                // Integral of a pitch that falls from 140 Hz towards 45 Hz with a time constant of
                // 0.03 s; the noise below adds a click of a few milliseconds.
                double phase = 45 * t + (140 - 45) * 0.03 * (1 - std::exp(-t / 0.03));
                v = tableSin(phase) * static_cast<float>(std::exp(-t / 0.2)) + noise() * static_cast<float>(std::exp(-t / 0.003)) * 0.3f;
                break;
            }
            case Voice::Snare: {
                v = noise() * static_cast<float>(std::exp(-t / 0.09)) * 0.8f + tableSin(190 * t) * static_cast<float>(std::exp(-t / 0.05)) * 0.5f;
                break;
            }
            case Voice::HiHat: case Voice::Crash: {
                float n = noise();
                float high = n - prevNoise;  // first difference: keeps the hiss, drops the rumble
                prevNoise = n;
                double decay = voice == Voice::HiHat ? 0.03 : 0.7;
                v = high * static_cast<float>(std::exp(-t / decay)) * 0.5f;
                break;
            }
        }
        if (voice == Voice::Bass) {
            // One-pole low-pass at roughly 2 kHz, placed after the tanh so that it also softens
            // the harmonics the distortion added.
            lowpass += (v - lowpass) * 0.25f;  // a darker bass
            v = lowpass;
        }
        add(first + i, v * gain);
    }
}

void Synth::normalise(float peak) {
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::fabs(s));
    // A silent buffer stays as it is, which avoids dividing by zero.
    if (loudest <= 0) return;
    for (float& s : samples) s *= peak / loudest;
}

void Synth::fadeOut(double seconds) {
    long n = static_cast<long>(samples.size()), fade = static_cast<long>(seconds * Rate);
    // A fade longer than the buffer starts at sample 0, already part-way down. The last sample is
    // scaled by 1 / fade, not quite to zero.
    for (long i = std::max(0L, n - fade); i < n; ++i) samples[i] *= static_cast<float>(n - i) / fade;
}

namespace {
std::vector<int16_t> toPcm(const std::vector<float>& samples) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i)
        pcm[i] = static_cast<int16_t>(std::lround(std::clamp(samples[i], -1.0f, 1.0f) * 32767.0f));
    return pcm;
}

// Low byte first, as WAV requires, whatever the byte order of the machine.
void put32(std::ofstream& out, uint32_t v) { out.put(v & 0xff).put((v >> 8) & 0xff).put((v >> 16) & 0xff).put((v >> 24) & 0xff); }
void put16(std::ofstream& out, uint16_t v) { out.put(v & 0xff).put((v >> 8) & 0xff); }
}  // namespace

bool Synth::writeWav(const std::string& path) const {
    std::vector<int16_t> pcm = toPcm(samples);
    std::ofstream out(path, std::ios::binary);
    uint32_t dataBytes = static_cast<uint32_t>(pcm.size() * 2);
    out.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for WAVE, 24 for the fmt chunk and 8
    // for the data header make 36.
    put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    put32(out, 16);
    put16(out, 1);  // PCM
    put16(out, 1);  // mono
    put32(out, Rate);
    put32(out, Rate * 2);
    put16(out, 2);
    put16(out, 16);
    out.write("data", 4);
    put32(out, dataBytes);
    for (int16_t s : pcm) put16(out, static_cast<uint16_t>(s));
    // Stream errors stick, so this one test catches a failed open as well as a failed write above.
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

bool Synth::writeMp3(const std::string& path, int kbps) const {
    std::vector<int16_t> pcm = toPcm(samples);
    lame_global_flags* lame = lame_init();
    lame_set_in_samplerate(lame, Rate);
    lame_set_out_samplerate(lame, Rate);
    lame_set_num_channels(lame, 1);
    lame_set_mode(lame, MONO);
    lame_set_brate(lame, kbps);
    lame_set_quality(lame, 5);
    // No Xing/LAME tag frame: nothing in the file then depends on anything but the samples.
    lame_set_bWriteVbrTag(lame, 0);
    if (lame_init_params(lame) < 0) {
        std::fprintf(stderr, "assetgen: lame refused its parameters for %s\n", path.c_str());
        lame_close(lame);
        return false;
    }
    // The worst-case size LAME gives for its output: 1.25 bytes per sample plus 7200.
    std::vector<unsigned char> mp3(pcm.size() * 5 / 4 + 7200);
    int written = lame_encode_buffer(lame, pcm.data(), pcm.data(), static_cast<int>(pcm.size()), mp3.data(), static_cast<int>(mp3.size()));
    // The flush appends the frames LAME still holds, directly after the bytes already written;
    // without it the end of the sound would be missing.
    int flushed = written >= 0 ? lame_encode_flush(lame, mp3.data() + written, static_cast<int>(mp3.size()) - written) : -1;
    lame_close(lame);
    if (written < 0 || flushed < 0) {
        std::fprintf(stderr, "assetgen: mp3 encoding failed for %s\n", path.c_str());
        return false;
    }
    // Opened only once encoding has succeeded, so an encoder error leaves an existing file
    // untouched.
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(mp3.data()), written + flushed);
    if (!out) {
        std::fprintf(stderr, "assetgen: cannot write %s\n", path.c_str());
        return false;
    }
    return true;
}

// Twelve semitones double the frequency: 81 gives 880 Hz and 57 gives 220 Hz. Fractional notes
// work too.
double midiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }
