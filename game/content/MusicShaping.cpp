/*
 * Shapes sample buffers in place: the decay, the filters and the fade rewrite the vector they are
 * given, mixWrapped adds one buffer into another, and meanLevel only reads. Gain and filter memory
 * are local and start afresh on every call, so a sound has to be passed whole, as splitting it
 * into chunks would restart them at each seam. Bad settings such as a zero sample rate leave the
 * samples as they are.
 */
#include "game/content/MusicShaping.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace game::content {

void decayExp(std::vector<float>& samples, int sampleRate, float tau, std::size_t from) {
    if (!(tau > 0) || sampleRate <= 0) return;
    // A running product instead of exp() per sample: the music calls this a lot.
    const double step = std::exp(-1.0 / (static_cast<double>(tau) * sampleRate));
    // With tau 0.012 s at 44100 Hz the gain reaches about 0.37 after 529 samples; a `from` past
    // the end changes nothing.
    double gain = 1.0;
    for (std::size_t i = from; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(samples[i] * gain);
        gain *= step;
    }
}

void highPass(std::vector<float>& samples, float cutoffHz, int sampleRate) {
    if (!(cutoffHz > 0) || sampleRate <= 0) return;
    const double rc = 1.0 / (2.0 * std::numbers::pi * cutoffHz);
    const double a = rc / (rc + 1.0 / sampleRate);
    double prevIn = 0, prevOut = 0;
    for (float& s : samples) {
        const double out = a * (prevOut + s - prevIn);
        // Keep the raw input before s is overwritten, since the next step needs the difference
        // between inputs.
        prevIn = s;
        prevOut = out;
        s = static_cast<float>(out);
    }
}

void sweepLowPass(std::vector<float>& samples, int sampleRate, float resonance,
                  const std::function<float(double)>& cutoffAt) {
    if (sampleRate <= 0 || !cutoffAt) return;
    // Chamberlin state-variable filter; damping is the inverse of the resonance.
    const double damping = 1.0 / std::clamp(std::isfinite(resonance) ? resonance : 1.0f, 0.5f, 4.0f);
    // At this limit f below is 2 sin(pi / 8), about 0.77; at 44100 Hz the limit is 5512.5 Hz.
    const double maxCutoff = sampleRate / 8.0;
    double low = 0, band = 0;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        const double fc = std::clamp<double>(cutoffAt(static_cast<double>(i) / sampleRate), 20.0, maxCutoff);
        const double f = 2.0 * std::sin(std::numbers::pi * fc / sampleRate);
        // Order matters: low uses the previous band, high uses the new low, and band then uses the
        // new high.
        low += f * band;
        const double high = samples[i] - low - damping * band;
        band += f * high;
        samples[i] = static_cast<float>(low);
    }
}

void fadeEdges(std::vector<float>& samples, int sampleRate, float seconds) {
    if (samples.empty() || sampleRate <= 0) return;
    // Half the length keeps the two ramps from overlapping, and the + 1 zeroes the outermost
    // samples even for zero seconds. For 0.003 s at 44100 Hz, n is 133.
    const std::size_t n = std::min(samples.size() / 2,
                                   static_cast<std::size_t>(std::max(0.0f, seconds) * sampleRate) + 1);
    for (std::size_t i = 0; i < n; ++i) {
        const double g = 0.5 - 0.5 * std::cos(std::numbers::pi * static_cast<double>(i) / n);
        samples[i] = static_cast<float>(samples[i] * g);
        samples[samples.size() - 1 - i] = static_cast<float>(samples[samples.size() - 1 - i] * g);
    }
}

void mixWrapped(std::vector<float>& loop, const std::vector<float>& sound, std::size_t offset, float gain) {
    if (loop.empty()) return;
    std::size_t at = offset % loop.size();
    for (float s : sound) {
        loop[at] += s * gain;
        if (++at == loop.size()) at = 0;
    }
}

double meanLevel(const std::vector<float>& samples) {
    if (samples.empty()) return 0.0;
    double sum = 0;
    for (float s : samples) sum += s;
    return sum / static_cast<double>(samples.size());
}

} // namespace game::content
