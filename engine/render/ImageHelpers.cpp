/*
 * Limits a requested image size and converts float colours to bytes; neither function keeps state.
 */
#include "engine/render/ImageHelpers.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"

namespace engine {

glm::ivec2 checkedImageSize(Log& log, int width, int height, int maxSide) {
    if (width <= 0 || height <= 0) {
        log.warning("Render to image: size " + std::to_string(width) + "x" + std::to_string(height) +
                    " is empty; returning an empty image");
        return {0, 0};
    }
    if (width > maxSide || height > maxSide) {
        log.warning("Render to image: size " + std::to_string(width) + "x" + std::to_string(height) +
                    " exceeds " + std::to_string(maxSide) + "; cut to fit");
        // Each side is cut on its own, so proportions may change: 8000 x 100 with a limit of 4096
        // gives 4096 x 100.
        return {std::min(width, maxSide), std::min(height, maxSide)};
    }
    return {width, height};
}

glm::u8vec4 toRgba8(const glm::vec4& colour) {
    glm::u8vec4 out;
    for (int i = 0; i < 4; ++i) {
        // Clamp would let NaN through, so non-finite channels become 0, +infinity included; 0.5
        // gives 127.5, which rounds to 128.
        const float c = std::isfinite(colour[i]) ? std::clamp(colour[i], 0.0f, 1.0f) : 0.0f;
        out[i] = static_cast<std::uint8_t>(std::lround(c * 255.0f));
    }
    return out;
}

} // namespace engine
