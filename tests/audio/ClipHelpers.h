#pragma once
// Clips for the audio tests.
#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audio_test {

// A sine of the given length; every sample rate gives the same duration.
inline std::shared_ptr<engine::AudioClip> sineClip(double seconds, float hz = 440.0f, float amplitude = 0.5f,
                                                   int rate = 44100, std::string name = "sine") {
    std::vector<float> s(static_cast<std::size_t>(std::llround(seconds * rate)));
    for (std::size_t i = 0; i < s.size(); ++i)
        s[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return engine::AudioClip::fromFloat(std::move(name), std::move(s), rate);
}

} // namespace audio_test
