#pragma once
// Sound synthesis for the game's effects and music: oscillators under ADSR envelopes with
// pitch sweeps, mixed into float buffers (-1..1) that become AudioClips.
//
//   Synth synth;
//   Tone bling{.wave = Waveform::Square, .frequency = 1320, .endFrequency = 1760, .held = 0.06f};
//   auto clip = synth.makeClip("bling", synth.render(bling));
//
// Everything is deterministic: noise comes from each tone's own seed.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace engine {

enum class Waveform { Sine, Square, Triangle, Saw, Noise };

// Attack, decay and release in seconds; sustain is a level 0..1. Attack and release are never
// shorter than minEdge, so a note always starts and ends at 0 without a click.
struct Envelope {
    static constexpr float minEdge = 0.002f;

    float attack = 0.005f;
    float decay = 0.05f;
    float sustain = 0.8f;
    float release = 0.05f;

    // Level at t seconds of a note held for `held` seconds whose release reaches 0 at `end`.
    float level(double t, double held, double end) const;
    // Release length actually used.
    float releaseTime() const { return release > minEdge ? release : minEdge; }
};

// One sound: a waveform at a pitch that may sweep, under an envelope.
struct Tone {
    Waveform wave = Waveform::Sine;
    float frequency = 440.0f;  // Hz at the start; for noise, how often the value changes (0: every sample)
    float endFrequency = 0.0f; // Hz reached at the very end (an exponential sweep); 0: no sweep
    float held = 0.2f;         // seconds from the start to the release (attack and decay happen in it)
    float volume = 0.5f;       // peak level 0..1
    float duty = 0.5f;         // square waves: part of each period spent high
    float cutoff = 0.0f;       // gentle low-pass in Hz before the envelope; 0: none
    Envelope envelope{};
    std::uint32_t seed = 1;    // noise

    // Whole length in seconds: held plus release.
    double length() const;
};

class Synth {
public:
    // Sample rate in Hz, clamped to 8000..192000.
    explicit Synth(int sampleRate = 44100);
    int sampleRate() const { return m_rate; }
    // Samples in the given number of seconds (rounded).
    std::size_t samplesFor(double seconds) const;

    // A tone on its own: samplesFor(tone.length()) samples, first and last exactly 0.
    std::vector<float> render(const Tone& tone) const;
    // Adds a tone into the buffer from startSeconds on, growing the buffer as needed.
    void mix(std::vector<float>& buffer, const Tone& tone, double startSeconds, float gain = 1.0f) const;
    // A mono clip of the samples at this synth's rate.
    std::shared_ptr<AudioClip> makeClip(std::string name, std::vector<float> samples) const;

private:
    int m_rate;
};

// Equal-tempered frequency of a MIDI note number (69 = A4 = 440 Hz).
float midiToFrequency(float note);
// Adds sound * gain into `into` from sample offset on; grows `into` as needed.
void mixInto(std::vector<float>& into, const std::vector<float>& sound, std::size_t offset, float gain = 1.0f);
// One-pole low-pass (6 dB per octave): takes the edge off square waves and noise.
void lowPass(std::vector<float>& samples, float cutoffHz, int sampleRate);
// Leaves levels below the knee alone and bends louder ones smoothly under 1, so a loud mix
// never clips hard. Knee 0..1.
void softClip(std::vector<float>& samples, float knee = 0.7f);
// Largest absolute sample.
float peakLevel(const std::vector<float>& samples);
// Scales so the peak is the given level (a silent buffer is left alone).
void normalize(std::vector<float>& samples, float peak = 0.9f);

} // namespace engine
