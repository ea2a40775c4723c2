#pragma once
// Easing curves for UI tweens: progress 0..1 in, eased progress out (0 at 0, 1 at 1).
namespace engine {

enum class Ease { Linear, InQuad, OutQuad, InOutQuad, OutCubic, OutBack };

// Input outside 0..1 is clamped. OutBack overshoots past 1 on the way.
float ease(Ease curve, float t);

} // namespace engine
