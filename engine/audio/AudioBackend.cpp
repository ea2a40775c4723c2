/*
 * Forces volumes and pitches into range, testing for NaN first because its comparisons are all
 * false and std::clamp would return it.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AudioBackend::clampVolume(float volume) {
    if (std::isnan(volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

float AudioBackend::clampPitch(float pitch) {
    if (std::isnan(pitch)) return 1.0f;
    return std::clamp(pitch, minPitch, maxPitch);
}

} // namespace engine
