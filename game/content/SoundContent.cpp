#include "game/content/SoundContent.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "game/content/MusicShaping.h"
#include "game/content/MusicTheme.h"

namespace game::content {

namespace {

using engine::Synth;
using engine::Tone;
using engine::Waveform;

constexpr int kRate = 44100;      // effects: crisp transients
constexpr int kMusicRate = 22050; // the tune has little above 10 kHz; half the rate halves its start-up cost
constexpr float kEffectPeak = 0.9f;  // effects play over music that peaks at about 0.65
constexpr float kEdgeFade = 0.003f;  // seconds faded at both ends of every clip

// One overtone of a struck note: its pitch as a multiple of the fundamental, its level, and how
// fast it dies relative to the fundamental (high partials fade first, which is what sounds "bell").
struct Partial {
    float ratio, level, decay;
};

// A struck sine note: starts at once and rings away exponentially with time constant tau.
std::vector<float> ringing(const Synth& synth, float hz, float seconds, float volume, float tau,
                           float attack = 0.002f) {
    Tone t{.wave = Waveform::Sine, .frequency = hz, .volume = volume};
    t.envelope = {attack, 0.0f, 1.0f, 0.015f};
    t.held = seconds - t.envelope.release;
    std::vector<float> s = synth.render(t);
    decayExp(s, synth.sampleRate(), tau);
    return s;
}

// A bell-like note made of a few ringing partials.
std::vector<float> struck(const Synth& synth, float midi, float seconds, float volume, float tau,
                          std::initializer_list<Partial> partials, float attack = 0.002f) {
    const float f0 = engine::midiToFrequency(midi);
    std::vector<float> note;
    for (const Partial& p : partials)
        engine::mixInto(note, ringing(synth, f0 * p.ratio, seconds, volume * p.level, tau * p.decay, attack), 0);
    return note;
}

// Shared finish: a fixed peak and ends that cannot click.
std::shared_ptr<engine::AudioClip> finish(const Synth& synth, std::string name, std::vector<float> samples,
                                          float peak = kEffectPeak) {
    engine::normalize(samples, peak);
    fadeEdges(samples, synth.sampleRate(), kEdgeFade);
    return synth.makeClip(std::move(name), std::move(samples));
}

std::size_t at(const Synth& synth, double seconds) { return synth.samplesFor(seconds); }

std::shared_ptr<engine::AudioClip> buildCoin() {
    const Synth synth(kRate);
    // Bright harmonic partials plus a faint high shimmer.
    const std::initializer_list<Partial> bright{{1, 1, 1}, {2, 0.4f, 0.5f}, {3, 0.15f, 0.35f}, {5.4f, 0.05f, 0.2f}};
    std::vector<float> coin = struck(synth, 83, 0.09f, 0.6f, 0.05f, bright);   // B5, cut short by the E6
    engine::mixInto(coin, struck(synth, 88, 0.19f, 0.7f, 0.07f, bright), at(synth, 0.07)); // E6 rings out
    return finish(synth, "snd_coin", std::move(coin));
}

std::shared_ptr<engine::AudioClip> buildPoint() {
    const Synth synth(kRate);
    // Round: the fundamental with only a soft octave, and a gentler strike than the coin's.
    const std::initializer_list<Partial> round{{1, 1, 1}, {2, 0.2f, 0.5f}};
    std::vector<float> chime;
    const float notes[] = {67, 72, 76, 79}; // G4 C5 E5 G5: a rising major arpeggio
    for (int i = 0; i < 4; ++i) {
        const double start = 0.055 * i;
        const float last = i == 3 ? 1.0f : 0.0f;
        engine::mixInto(chime, struck(synth, notes[i], 0.33f - static_cast<float>(start), 0.45f + 0.15f * last,
                                      0.06f + 0.04f * last, round, 0.006f),
                        at(synth, start));
    }
    return finish(synth, "snd_point", std::move(chime));
}

std::shared_ptr<engine::AudioClip> buildFail() {
    const Synth synth(kRate);
    const int rate = synth.sampleRate();
    // The impact: a burst of darkened noise, so it thuds rather than hisses.
    Tone burst{.wave = Waveform::Noise, .frequency = 0.0f, .held = 0.06f, .volume = 0.5f, .cutoff = 1800.0f};
    burst.envelope = {0.002f, 0.0f, 1.0f, 0.02f};
    burst.seed = 31;
    std::vector<float> crash = synth.render(burst);
    engine::lowPass(crash, 2500.0f, rate);
    decayExp(crash, rate, 0.035f);
    // The thump: a sine falling from 140 Hz to 40 Hz.
    Tone thump{.wave = Waveform::Sine, .frequency = 140.0f, .endFrequency = 40.0f, .held = 0.25f, .volume = 0.75f};
    thump.envelope = {0.003f, 0.25f, 0.0f, 0.05f};
    engine::mixInto(crash, synth.render(thump), 0);

    // "Wah, wah, wahhh": a mellow saw stepping down, each note opening and closing a resonant filter.
    struct Wah {
        double start;
        float seconds, fromHz, toHz, openHz;
    };
    const Wah wahs[] = {
        {0.10, 0.15f, 293.7f, 285.0f, 1400.0f}, // D4
        {0.25, 0.15f, 277.2f, 268.0f, 1300.0f}, // C#4
        {0.40, 0.40f, 261.6f, 220.0f, 1200.0f}, // C4, sagging to A3
    };
    for (const Wah& w : wahs) {
        Tone voice{.wave = Waveform::Saw, .frequency = w.fromHz, .endFrequency = w.toHz, .volume = 0.35f};
        voice.envelope = {0.02f, 0.0f, 1.0f, 0.05f};
        voice.held = w.seconds - voice.envelope.release;
        std::vector<float> wah = synth.render(voice);
        const double length = w.seconds;
        const float open = w.openHz;
        sweepLowPass(wah, rate, 1.8f, [length, open](double t) {
            const double shape = std::sin(std::numbers::pi * std::min(1.0, t / length));
            return static_cast<float>(300.0 + (open - 300.0) * shape);
        });
        engine::mixInto(crash, wah, at(synth, w.start));
    }
    return finish(synth, "snd_fail", std::move(crash));
}

std::shared_ptr<engine::AudioClip> buildCut() {
    const Synth synth(kRate);
    const int rate = synth.sampleRate();
    // A blade click: a few milliseconds of bright noise.
    auto click = [&](std::uint32_t seed) {
        Tone tick{.wave = Waveform::Noise, .frequency = 0.0f, .held = 0.004f, .volume = 0.8f};
        tick.envelope = {0.002f, 0.0f, 1.0f, 0.015f};
        tick.seed = seed;
        std::vector<float> s = synth.render(tick);
        highPass(s, 2500.0f, rate);
        engine::lowPass(s, 9000.0f, rate);
        decayExp(s, rate, 0.006f);
        return s;
    };
    std::vector<float> snip;
    engine::mixInto(snip, click(41), at(synth, 0.004));
    engine::mixInto(snip, click(43), at(synth, 0.10));
    // The blades meeting: a short metallic ping of inharmonic partials.
    const std::initializer_list<Partial> metal{{1, 1, 1}, {1.51f, 0.55f, 0.8f}, {2.13f, 0.3f, 0.6f}, {2.76f, 0.2f, 0.45f}};
    const float ping = 12.0f * std::log2(3150.0f / 440.0f) + 69.0f; // ~3.15 kHz
    engine::mixInto(snip, struck(synth, ping, 0.19f, 0.16f, 0.045f, metal), at(synth, 0.102));
    return finish(synth, "snd_cut", std::move(snip));
}

std::shared_ptr<engine::AudioClip> buildWarn() {
    const Synth synth(kRate);
    const int rate = synth.sampleRate();
    // Two quick soft beeps a fourth apart, high and short, so they cut through the music without
    // sounding like the crash: a muted square, filtered round.
    std::vector<float> warn;
    const float notes[] = {81, 86}; // A5, D6
    for (int i = 0; i < 2; ++i) {
        Tone beep{.wave = Waveform::Square, .frequency = engine::midiToFrequency(notes[i]), .volume = 0.35f};
        beep.envelope = {0.004f, 0.02f, 0.7f, 0.03f};
        beep.held = 0.06f;
        std::vector<float> b = synth.render(beep);
        engine::lowPass(b, 3500.0f, rate);
        engine::mixInto(warn, b, at(synth, 0.09 * i));
    }
    return finish(synth, "snd_warn", std::move(warn), 0.6f);
}

std::shared_ptr<engine::AudioClip> buildDrumRoll() {
    const Synth synth(kRate);
    const int rate = synth.sampleRate();
    // A snare: a burst of mid noise over a short tonal body.
    auto stroke = [&](std::uint32_t seed, float volume) {
        Tone rattle{.wave = Waveform::Noise, .frequency = 0.0f, .held = 0.03f, .volume = volume, .cutoff = 6000.0f};
        rattle.envelope = {0.001f, 0.0f, 1.0f, 0.02f};
        rattle.seed = seed;
        std::vector<float> s = synth.render(rattle);
        highPass(s, 900.0f, rate);
        decayExp(s, rate, 0.025f);
        Tone body{.wave = Waveform::Sine, .frequency = 210.0f, .endFrequency = 160.0f, .held = 0.03f,
                  .volume = volume * 0.6f};
        body.envelope = {0.001f, 0.03f, 0.0f, 0.01f};
        engine::mixInto(s, synth.render(body), 0);
        return s;
    };
    // The roll quickens from 8 to about 30 strokes a second and swells over the two seconds of
    // the spin; the prize pops on a crash.
    constexpr double kRoll = 2.0;
    std::vector<float> roll;
    std::uint32_t seed = 101;
    for (double t = 0; t < kRoll;) {
        const double p = t / kRoll;
        engine::mixInto(roll, stroke(seed++, static_cast<float>(0.25 + 0.45 * p)), at(synth, t));
        t += 1.0 / (8.0 + 22.0 * p * p);
    }
    Tone crash{.wave = Waveform::Noise, .frequency = 0.0f, .held = 0.05f, .volume = 0.9f, .cutoff = 12000.0f};
    crash.envelope = {0.002f, 0.0f, 1.0f, 0.4f};
    crash.seed = 7;
    std::vector<float> cymbal = synth.render(crash);
    highPass(cymbal, 3000.0f, rate);
    decayExp(cymbal, rate, 0.22f);
    engine::mixInto(roll, cymbal, at(synth, kRoll));
    Tone kick{.wave = Waveform::Sine, .frequency = 120.0f, .endFrequency = 50.0f, .held = 0.12f, .volume = 0.8f};
    kick.envelope = {0.002f, 0.12f, 0.0f, 0.04f};
    engine::mixInto(roll, synth.render(kick), at(synth, kRoll));
    return finish(synth, "snd_drum_roll", std::move(roll));
}

} // namespace

// Each sound is synthesised when first needed, or on a worker thread after prepareSounds().
std::shared_ptr<engine::AudioClip> coinClip() {
    static const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::later("snd_coin", buildCoin);
    return clip;
}

std::shared_ptr<engine::AudioClip> pointClip() {
    static const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::later("snd_point", buildPoint);
    return clip;
}

std::shared_ptr<engine::AudioClip> failClip() {
    static const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::later("snd_fail", buildFail);
    return clip;
}

std::shared_ptr<engine::AudioClip> cutClip() {
    static const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::later("snd_cut", buildCut);
    return clip;
}

std::shared_ptr<engine::AudioClip> warnClip() {
    static const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::later("snd_warn", buildWarn);
    return clip;
}

std::shared_ptr<engine::AudioClip> musicClip() {
    // Already at its own peak and silent at the loop point: made into a clip as it is.
    static const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::later("snd_music_main", [] {
        return engine::AudioClip::fromFloat("snd_music_main", renderMainTheme(kMusicRate), kMusicRate);
    });
    return clip;
}

std::shared_ptr<engine::AudioClip> drumRollClip() {
    static const std::shared_ptr<engine::AudioClip> clip = engine::AudioClip::later("snd_drum_roll", buildDrumRoll);
    return clip;
}

namespace {
// The shortest first; the music, by far the longest to make, last.
constexpr std::shared_ptr<engine::AudioClip> (*kAllClips[])() = {coinClip, pointClip, failClip, cutClip, warnClip, drumRollClip,
                                                                       musicClip};
} // namespace

void prepareSounds() {
#ifndef QUORVANE_NO_THREADS
    for (auto clip : kAllClips) clip()->prepare();
#endif
}

bool prepareNextSound() {
    for (auto clip : kAllClips) {
        auto c = clip();
        if (c->ready()) continue;
        c->prepare();
        return true;
    }
    return false;
}

} // namespace game::content
