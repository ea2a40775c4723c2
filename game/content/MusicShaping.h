#pragma once
// Sound-shaping helpers the engine's synth toolkit leaves to us: exponential decays, a high-pass,
// a resonant filter sweep, edge fades and mixing into a loop. Shared by the effects and the tune.
#include <cstddef>
#include <functional>
#include <vector>

namespace game::content {

// Multiplies by exp(-t / tau) from sample `from` on (t counted from there): a struck, ringing decay.
void decayExp(std::vector<float>& samples, int sampleRate, float tau, std::size_t from = 0);
// One-pole high-pass (6 dB per octave): keeps the hiss of noise, drops its body.
void highPass(std::vector<float>& samples, float cutoffHz, int sampleRate);
// Resonant low-pass whose cutoff follows cutoffAt(seconds): the "wah" of a swept filter.
// resonance 0.5 (mild) .. 4 (vocal); the cutoff is kept well below Nyquist so it stays stable.
void sweepLowPass(std::vector<float>& samples, int sampleRate, float resonance,
                  const std::function<float(double)>& cutoffAt);
// Ramps both ends to exactly 0 over the given seconds (a raised cosine), so a clip cannot click.
void fadeEdges(std::vector<float>& samples, int sampleRate, float seconds);
// Adds sound * gain into a loop from sample offset on, wrapping whatever runs past its end.
void mixWrapped(std::vector<float>& loop, const std::vector<float>& sound, std::size_t offset, float gain = 1.0f);
// Average sample value (the DC offset).
double meanLevel(const std::vector<float>& samples);

} // namespace game::content
