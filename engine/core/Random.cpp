#include "engine/core/Random.h"

namespace engine {

int SeededRandom::range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The span can be as large as 2^32 - 1 (INT_MIN..INT_MAX), so it is worked out in 64 bits.
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - static_cast<std::int64_t>(min));
    // Draws at or above the largest multiple of the span would favour the low values: redraw.
    constexpr std::uint64_t drawCount = std::uint64_t{1} << 32;
    const std::uint64_t limit = drawCount - drawCount % span;
    std::uint64_t u = next();
    while (u >= limit) u = next();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(u % span));
}

float SeededRandom::range(float min, float max) {
    if (min == max) return min;
    const std::uint32_t u = next();
    // The last draw maps to max exactly, even where rounding of (max - min) would miss it.
    if (u == 0xFFFFFFFFu) return max;
    const double t = static_cast<double>(u) / 4294967295.0;
    return static_cast<float>(static_cast<double>(min) +
                              (static_cast<double>(max) - static_cast<double>(min)) * t);
}

} // namespace engine
