/*
 * Clamps the progress, then maps it through one polynomial per curve.
 */
#include "engine/ui/Easing.h"

#include <algorithm>

namespace engine {

float ease(Ease curve, float t) {
    // NaN fails the comparison and becomes 0.
    t = t >= 0 ? std::min(t, 1.0f) : 0.0f;
    switch (curve) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
    case Ease::OutCubic: { const float u = 1 - t; return 1 - u * u * u; }
    case Ease::OutBack: {
        constexpr float c1 = 1.70158f, c3 = c1 + 1;
        const float u = t - 1;
        // At t = 0.5, u = -0.5 and this gives 1 - 0.338 + 0.425 = 1.087.
        return 1 + c3 * u * u * u + c1 * u * u;
    }
    }
    return t;
}

} // namespace engine
