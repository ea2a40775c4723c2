/*
 * Makes a tone in passes over one buffer: raw waveform, optional low-pass, then envelope and
 * volume. Settings such as frequency, duty and volume are clamped, and replaced when not finite,
 * before the sample loops use them. The synth holds nothing but its rate, so equal tones give
 * equal samples. The free functions work on whole buffers and are used for mixing and finishing
 * sounds.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

float finiteOr(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

// xorshift32: the same noise on every platform and standard library.
class NoiseSource {
public:
    explicit NoiseSource(std::uint32_t seed) : m_state(seed * 2654435761u + 0x9E3779B9u) {
        // Zero is the one state xorshift cannot leave; next() would return -1 for good.
        if (m_state == 0) m_state = 0x6D2B79F5u;
    }
    // -1..1
    float next() {
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        // The top 24 bits fit a float exactly: 0 gives -1 and 16777215 gives 1.
        return static_cast<float>(m_state >> 8) / 8388607.5f - 1.0f;
    }

private:
    std::uint32_t m_state;
};

// Oscillators on a phase 0..1, each starting at 0 where it can.
float oscillator(Waveform wave, double phase, float duty) {
    switch (wave) {
    case Waveform::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * phase));
    case Waveform::Square: return phase < duty ? 1.0f : -1.0f;
    case Waveform::Triangle: {
        // Up to 1 at a quarter, down through 0 at a half to -1 at three quarters, then back. Phase
        // 0.6 gives 4 * (0.5 - 0.6) = -0.4.
        const double p = phase < 0.25 ? phase : phase < 0.75 ? 0.5 - phase : phase - 1.0;
        return static_cast<float>(4.0 * p);
    }
    case Waveform::Saw: {
        // The half-period shift starts the saw at 0 and puts its jump from 1 to -1 in mid-period.
        const double p = phase + 0.5;
        return static_cast<float>(2.0 * (p - std::floor(p)) - 1.0);
    }
    case Waveform::Noise: return 0.0f; // drawn by the caller
    }
    return 0.0f;
}

} // namespace

float Envelope::level(double t, double held, double end) const {
    if (!(t > 0) || t >= end) return 0.0f;
    const double a = std::max(finiteOr(attack, 0), minEdge);
    const double d = std::max(finiteOr(decay, 0), 0.0f);
    const double s = std::clamp(finiteOr(sustain, 0), 0.0f, 1.0f);
    // The level while held. With attack 0.005, decay 0.05 and sustain 0.8, t = 0.03 is halfway
    // through the decay and gives 1 - 0.2 * 0.5 = 0.9. Neither division can be by 0: a is at least
    // minEdge, and a decay of 0 skips its branch.
    auto gate = [&](double x) {
        if (x < a) return x / a;
        x -= a;
        if (x < d) return 1.0 - (1.0 - s) * x / d;
        return s;
    };
    if (t <= held) return static_cast<float>(gate(t));
    const double fall = end - held;
    // The fall starts from the level reached at held, so a note let go during its attack fades
    // from there without a jump.
    return fall > 0 ? static_cast<float>(gate(held) * (end - t) / fall) : 0.0f;
}

double Tone::length() const {
    return std::max(finiteOr(held, 0), 0.0f) + static_cast<double>(envelope.releaseTime());
}

Synth::Synth(int sampleRate) : m_rate(std::clamp(sampleRate, 8000, 192000)) {}

std::size_t Synth::samplesFor(double seconds) const {
    // Written this way round so that NaN gives 0 as well.
    if (!(seconds > 0)) return 0;
    return static_cast<std::size_t>(std::llround(seconds * m_rate));
}

std::vector<float> Synth::render(const Tone& tone) const {
    const std::size_t n = samplesFor(tone.length());
    std::vector<float> out(n, 0.0f);
    // A single sample would make last 0 and progress 0 / 0.
    if (n < 2) return out;

    const double rate = m_rate;
    const double nyquist = rate / 2;
    const double f0 = std::clamp<double>(finiteOr(tone.frequency, 0), 0.0, nyquist);
    const double f1 = tone.endFrequency > 0 ? std::clamp<double>(finiteOr(tone.endFrequency, 0), 0.0, nyquist) : f0;
    const double last = static_cast<double>(n - 1);
    const bool exponential = f0 > 0 && f1 > 0 && f0 != f1;
    const float duty = std::clamp(finiteOr(tone.duty, 0.5f), 0.01f, 0.99f);
    NoiseSource noise(tone.seed);
    // Noise holds each value for one period of its frequency; at 0, a new value every sample.
    const bool noiseEverySample = f0 <= 0;
    float hold = noise.next();

    // The raw waveform first; the phase is integrated so sweeps glide without jumps.
    double phase = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const double progress = static_cast<double>(i) / last;
        // An exponential sweep covers equal pitch intervals in equal times: from 400 to 1600 Hz it
        // passes 800 Hz halfway. It needs a ratio, so a start of 0 Hz takes the straight line
        // instead.
        const double f = exponential ? f0 * std::pow(f1 / f0, progress) : f0 + (f1 - f0) * progress;
        if (tone.wave != Waveform::Noise) {
            out[i] = oscillator(tone.wave, phase, duty);
        } else {
            out[i] = hold;
            if (noiseEverySample) hold = noise.next();
        }
        phase += f / rate;
        if (phase >= 1.0) {
            // Keeping the fraction, not resetting to 0, holds the average pitch when a period is
            // not a whole number of samples.
            phase -= std::floor(phase);
            if (tone.wave == Waveform::Noise && !noiseEverySample) hold = noise.next();
        }
    }
    // Filtered before the envelope, so the filter's lag cannot leave the end above 0.
    if (tone.cutoff > 0) lowPass(out, tone.cutoff, m_rate);

    const double heldSeconds = std::max(finiteOr(tone.held, 0), 0.0f);
    // The time of the last sample, not tone.length(): level() gives 0 from end on, so the last
    // sample is exactly 0.
    const double end = last / rate;
    const float volume = std::clamp(finiteOr(tone.volume, 0), 0.0f, 1.0f);
    for (std::size_t i = 0; i < n; ++i)
        out[i] *= volume * tone.envelope.level(static_cast<double>(i) / rate, heldSeconds, end);
    return out;
}

void Synth::mix(std::vector<float>& buffer, const Tone& tone, double startSeconds, float gain) const {
    mixInto(buffer, render(tone), samplesFor(startSeconds), gain);
}

std::shared_ptr<AudioClip> Synth::makeClip(std::string name, std::vector<float> samples) const {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), m_rate, 1);
}

// Twelve semitones double the frequency: note 60 is 440 * 2^(-9/12), about 261.6 Hz.
float midiToFrequency(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

void mixInto(std::vector<float>& into, const std::vector<float>& sound, std::size_t offset, float gain) {
    if (sound.empty()) return;
    if (into.size() < offset + sound.size()) into.resize(offset + sound.size(), 0.0f);
    for (std::size_t i = 0; i < sound.size(); ++i) into[offset + i] += sound[i] * gain;
}

void lowPass(std::vector<float>& samples, float cutoffHz, int sampleRate) {
    if (!(cutoffHz > 0) || sampleRate <= 0) return;
    // The share of the gap to the input that y closes per sample: about 0.13 for 1000 Hz at 44100
    // Hz, nearer 1 for higher cutoffs.
    const double a = 1.0 - std::exp(-2.0 * std::numbers::pi * cutoffHz / sampleRate);
    double y = 0;
    for (float& s : samples) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

void softClip(std::vector<float>& samples, float knee) {
    // The limit of 0.99 keeps room, a divisor below, above 0. With knee 0.7, a sample of 1.0
    // becomes 0.7 + 0.3 * tanh(1), about 0.93.
    const float k = std::clamp(finiteOr(knee, 0.7f), 0.0f, 0.99f);
    const float room = 1.0f - k;
    for (float& s : samples) {
        const float m = std::fabs(s);
        if (m <= k) continue;
        // tanh keeps the slope 1 at the knee and approaches 1 from below.
        const float bent = k + room * std::tanh((m - k) / room);
        s = std::copysign(std::min(bent, 1.0f), s);
    }
}

float peakLevel(const std::vector<float>& samples) {
    float p = 0;
    for (float s : samples) p = std::max(p, std::fabs(s));
    return p;
}

void normalize(std::vector<float>& samples, float peak) {
    const float current = peakLevel(samples);
    // A peak of 0 would divide by zero, and an infinite one would scale finite samples to 0.
    if (current <= 0 || !std::isfinite(current)) return;
    const float scale = std::clamp(finiteOr(peak, 0.9f), 0.0f, 1.0f) / current;
    for (float& s : samples) s *= scale;
}

} // namespace engine
