// The game's sounds, composed here and rendered by the synthesiser: two short effects and three pieces
// of music. The classical loop wraps its tails round so the WAV loops seamlessly; the two MP3 pieces end
// their phrase on a rest, because the encoder's padding leaves a short gap at every loop and a gap inside
// a rest cannot be heard.
#include <vector>

#include "Generators.h"
#include "Synth.h"

namespace {
using Voice = Synth::Voice;

struct Step {
    double midi;   ///< 0 for a rest
    double beats;
};

/// Plays a melody of steps from `start`, `beat` seconds per beat; returns the time after it.
double play(Synth& s, Voice voice, double start, double beat, const std::vector<Step>& steps, float gain, double legato = 0.92) {
    double t = start;
    for (const Step& step : steps) {
        if (step.midi > 0) s.note(voice, t, step.beats * beat * legato, midiToHz(step.midi), gain);
        t += step.beats * beat;
    }
    return t;
}

void collectChime(Output& out) {
    Synth s(0.9, false);
    s.note(Voice::Bell, 0.0, 0.5, midiToHz(88), 0.7f);   // E6
    s.note(Voice::Bell, 0.07, 0.5, midiToHz(95), 0.6f);  // B6
    s.note(Voice::Bell, 0.14, 0.5, midiToHz(100), 0.35f);
    s.fadeOut(0.15);
    s.normalise(0.85f);
    if (!s.writeWav(out.path("sounds/collectNote.wav"))) out.ok = false;
}

void jumpBlip(Output& out) {
    Synth s(0.26, false);
    s.note(Voice::Blip, 0.0, 0.22, 260.0, 0.8f);
    s.fadeOut(0.03);
    s.normalise(0.7f);
    if (!s.writeWav(out.path("sounds/jump.wav"))) out.ok = false;
}

void classicLoop(Output& out) {
    // A serenade for strings in D major: twelve bars at 90 beats a minute, 32 seconds.
    const double beat = 60.0 / 90.0, bar = 4 * beat;
    const int bars = 12;
    Synth s(bars * bar, true);
    const int chords[bars][3] = {{62, 66, 69}, {61, 64, 69}, {62, 66, 71}, {61, 66, 69}, {62, 67, 71}, {62, 66, 69},
                                 {62, 67, 71}, {61, 64, 69}, {62, 66, 69}, {62, 66, 71}, {62, 67, 71}, {61, 64, 67}};
    const int roots[bars] = {38, 45, 47, 42, 43, 38, 43, 45, 38, 47, 43, 45};
    for (int b = 0; b < bars; ++b) {
        double t = b * bar;
        for (int k = 0; k < 3; ++k) s.note(Voice::Strings, t, bar * 0.98, midiToHz(chords[b][k]), 0.12f);
        s.note(Voice::Cello, t, 2 * beat * 0.95, midiToHz(roots[b]), 0.32f);
        s.note(Voice::Cello, t + 2 * beat, 2 * beat * 0.95, midiToHz(roots[b] + 7), 0.28f);
        // Pizzicato arpeggio in eighths keeps the music moving under the long notes.
        for (int e = 0; e < 8; ++e) {
            int tone = chords[b][(e % 4 == 3) ? 1 : e % 3] - 12;
            s.note(Voice::Pluck, t + e * beat / 2, beat / 2, midiToHz(tone), e % 2 ? 0.07f : 0.1f);
        }
    }
    std::vector<Step> melody = {
        {78, 1}, {81, 1}, {86, 1}, {85, 0.5}, {83, 0.5},   {81, 1.5}, {79, 0.5}, {76, 1}, {81, 1},
        {83, 1}, {78, 1}, {74, 0.5}, {76, 0.5}, {78, 1},   {85, 1.5}, {83, 0.5}, {81, 1}, {78, 1},
        {79, 1}, {83, 1}, {86, 1}, {83, 1},                {81, 2}, {78, 1}, {81, 1},
        {83, 0.5}, {85, 0.5}, {86, 1}, {88, 1}, {86, 1},   {85, 2}, {76, 1}, {81, 1},
        {86, 1}, {81, 0.5}, {78, 0.5}, {74, 1}, {78, 1},   {78, 1}, {83, 1}, {86, 1}, {90, 1},
        {88, 1}, {86, 1}, {83, 1}, {79, 1},                {88, 1}, {85, 1}, {81, 1}, {79, 0.5}, {76, 0.5}};
    play(s, Voice::Violin, 0.0, beat, melody, 0.34f);
    s.normalise(0.8f);
    if (!s.writeWav(out.path("sounds/classic-room.wav"))) out.ok = false;
}

void rockLoop(Output& out) {
    // Sixteen bars of E-minor rock at 128 beats a minute (30 s); the last bar stops after its second beat.
    const double beat = 60.0 / 128.0, bar = 4 * beat;
    const int bars = 16;
    Synth s(bars * bar, false);
    const int roots[bars] = {40, 40, 43, 45, 40, 40, 43, 45, 48, 50, 40, 40, 48, 50, 47, 47};
    for (int b = 0; b < bars; ++b) {
        double t = b * bar;
        bool last = b == bars - 1;
        if (b % 4 == 0) s.note(Voice::Crash, t, 0.1, 0, 0.4f);
        if (last) {
            // The closing stab, then silence until the loop starts again with its crash.
            s.note(Voice::Kick, t, 0.1, 0, 0.9f);
            s.note(Voice::Kick, t + beat, 0.1, 0, 0.9f);
            s.note(Voice::PowerChord, t, beat * 0.4, midiToHz(roots[b] + 12), 0.3f);
            s.note(Voice::PowerChord, t + beat, beat * 0.9, midiToHz(roots[b] + 12), 0.32f);
            s.note(Voice::Bass, t + beat, beat * 0.9, midiToHz(roots[b]), 0.45f);
            continue;
        }
        for (double k : {0.0, 1.5, 2.0}) s.note(Voice::Kick, t + k * beat, 0.1, 0, 0.9f);
        for (double k : {1.0, 3.0}) s.note(Voice::Snare, t + k * beat, 0.1, 0, 0.6f);
        for (int e = 0; e < 8; ++e) s.note(Voice::HiHat, t + e * beat / 2, 0.05, 0, e % 2 ? 0.18f : 0.28f);
        bool held = b % 4 == 3;
        if (held) {
            s.note(Voice::PowerChord, t, bar * 0.95, midiToHz(roots[b] + 12), 0.3f);
        } else {
            const int pattern[8] = {1, 1, 0, 1, 1, 1, 0, 1};
            for (int e = 0; e < 8; ++e)
                if (pattern[e]) s.note(Voice::PowerChord, t + e * beat / 2, beat * 0.38, midiToHz(roots[b] + 12), 0.28f);
        }
        for (int e = 0; e < 8; ++e) s.note(Voice::Bass, t + e * beat / 2, beat * 0.45, midiToHz(roots[b]), 0.42f);
    }
    std::vector<Step> lead = {
        {76, 0.5}, {79, 0.5}, {81, 1}, {79, 0.5}, {76, 0.5}, {74, 1},  {74, 1}, {76, 0.5}, {79, 0.5}, {81, 2},
        {83, 1.5}, {81, 0.5}, {79, 1}, {76, 1},                        {76, 3}, {0, 1},
        {79, 0.5}, {81, 0.5}, {83, 1}, {86, 1}, {83, 1},               {81, 1}, {83, 0.5}, {81, 0.5}, {79, 2},
        {78, 1}, {76, 1}, {75, 1}, {78, 1}};
    play(s, Voice::Lead, 8 * bar, beat, lead, 0.26f, 0.95);
    s.fadeOut(0.8);
    s.normalise(0.85f);
    if (!s.writeMp3(out.path("sounds/rock-room.mp3"), 128)) out.ok = false;
}

void introLoop(Output& out) {
    // Slow pads with a music-box arpeggio; the last two seconds are a rest.
    const double chordLength = 4.5;
    Synth s(20.0, false);
    const int chords[4][4] = {{60, 64, 67, 71}, {57, 60, 64, 67}, {53, 57, 60, 64}, {55, 59, 62, 67}};
    for (int c = 0; c < 4; ++c) {
        double t = c * chordLength;
        for (int k = 0; k < 4; ++k) s.note(Voice::Pad, t, chordLength - 1.6, midiToHz(chords[c][k]), 0.14f);
        for (int e = 0; e < 6; ++e) {
            int tone = chords[c][(e * 3) % 4] + 12;
            s.note(Voice::Bell, t + 0.4 + e * 0.6, 0.4, midiToHz(tone), 0.08f);
        }
    }
    s.fadeOut(2.5);
    s.normalise(0.7f);
    if (!s.writeMp3(out.path("sounds/intro.mp3"), 96)) out.ok = false;
}
}  // namespace

void generateSounds(Output& out) {
    collectChime(out);
    jumpBlip(out);
    classicLoop(out);
    rockLoop(out);
    introLoop(out);
}
