#include "game/content/MusicDrums.h"

#include <algorithm>
#include <cmath>

#include "game/content/MusicShaping.h"

namespace game::content {

namespace {

using engine::Tone;
using engine::Waveform;

std::vector<float> renderKick(const engine::Synth& synth) {
    // The thump: a sine gliding down from 140 Hz, gone in a quarter second.
    Tone body{.wave = Waveform::Sine, .frequency = 140.0f, .endFrequency = 42.0f, .held = 0.2f, .volume = 1.0f};
    body.envelope = {0.002f, 0.2f, 0.0f, 0.03f};
    std::vector<float> kick = synth.render(body);
    // A dull tap of low-passed noise gives it a front without a click.
    Tone tap{.wave = Waveform::Noise, .frequency = 0.0f, .held = 0.012f, .volume = 0.35f, .cutoff = 900.0f};
    tap.envelope = {0.002f, 0.01f, 0.0f, 0.01f};
    tap.seed = 11;
    engine::mixInto(kick, synth.render(tap), 0);
    engine::normalize(kick, 1.0f);
    return kick;
}

std::vector<float> renderHat(const engine::Synth& synth, std::uint32_t seed) {
    Tone hiss{.wave = Waveform::Noise, .frequency = 0.0f, .held = 0.02f, .volume = 1.0f};
    hiss.envelope = {0.002f, 0.02f, 0.0f, 0.02f};
    hiss.seed = seed;
    std::vector<float> hat = synth.render(hiss);
    // Only the top of the noise: a soft tick, not a wash.
    highPass(hat, 6000.0f, synth.sampleRate());
    engine::lowPass(hat, 12000.0f, synth.sampleRate());
    decayExp(hat, synth.sampleRate(), 0.012f);
    fadeEdges(hat, synth.sampleRate(), 0.001f);
    engine::normalize(hat, 1.0f);
    return hat;
}

std::vector<float> renderSnap(const engine::Synth& synth) {
    Tone hiss{.wave = Waveform::Noise, .frequency = 0.0f, .held = 0.05f, .volume = 1.0f};
    hiss.envelope = {0.002f, 0.05f, 0.0f, 0.04f};
    hiss.seed = 23;
    std::vector<float> snap = synth.render(hiss);
    // A band around 1.5-4 kHz: a brushed snap rather than a crack.
    highPass(snap, 1500.0f, synth.sampleRate());
    engine::lowPass(snap, 4000.0f, synth.sampleRate());
    decayExp(snap, synth.sampleRate(), 0.03f);
    fadeEdges(snap, synth.sampleRate(), 0.001f);
    engine::normalize(snap, 1.0f);
    return snap;
}

} // namespace

MusicDrums::MusicDrums(const engine::Synth& synth)
    : m_rate(synth.sampleRate()),
      m_kick(renderKick(synth)),
      m_hats{renderHat(synth, 5), renderHat(synth, 7)},
      m_snap(renderSnap(synth)) {}

void MusicDrums::play(std::vector<float>& loop, double seconds, Drum drum, float velocity) {
    const std::vector<float>* s = &m_kick;
    if (drum == Drum::Hat) s = &m_hats[m_hatTake++ % 2];
    if (drum == Drum::Snap) s = &m_snap;
    const auto offset = static_cast<std::size_t>(std::llround(std::max(0.0, seconds) * m_rate));
    mixWrapped(loop, *s, offset, velocity);
}

const std::vector<float>& MusicDrums::sound(Drum drum) const {
    if (drum == Drum::Hat) return m_hats[0];
    if (drum == Drum::Snap) return m_snap;
    return m_kick;
}

} // namespace game::content
