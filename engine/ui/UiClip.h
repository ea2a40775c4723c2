#pragma once
// A small UI tween played by an Animator: a scale pop, a slide of the anchoredPosition, a fade of
// the object's group alpha, or a shake (a rocking of the rect's z rotation).
#include <glm/vec2.hpp>

#include "engine/ui/Easing.h"
#include "engine/ui/EventList.h"

namespace engine {

struct UiClip {
    enum class Kind { ScalePop, Slide, Fade, Shake };

    Kind kind = Kind::Fade;
    float duration = 0.25f;        // seconds; 0 jumps to the end at once
    Ease easing = Ease::OutQuad;
    float peakScale = 1.15f;       // ScalePop: base scale times this at the middle, then back
    glm::vec2 fromOffset{0, 0};    // Slide: offsets from the base anchoredPosition
    glm::vec2 toOffset{0, 0};
    float fromAlpha = 0;           // Fade: group alpha
    float toAlpha = 1;
    float shakeDegrees = 8;        // Shake: the largest tilt either way (at the end when growing)
    float shakeCycles = 6;         // Shake: rocks back and forth this many times
    bool shakeGrows = true;        // Shake: the tilt grows from none; else it dies away
    EventList onEnd;               // fired when the clip has played to its end (not when cut off)

    // Scale up to base * peak and back to base.
    static UiClip scalePop(float peak = 1.15f, float duration = 0.2f, Ease easing = Ease::OutQuad);
    // From base + offset to the base position.
    static UiClip slideIn(glm::vec2 offset, float duration = 0.3f, Ease easing = Ease::OutCubic);
    // From the base position to base + offset.
    static UiClip slideOut(glm::vec2 offset, float duration = 0.3f, Ease easing = Ease::InQuad);
    static UiClip fade(float fromAlpha, float toAlpha, float duration = 0.25f, Ease easing = Ease::Linear);
    // Rocks the rect about the base z rotation and ends on it: a box about to burst open (growing)
    // or one settling after a knock.
    static UiClip shake(float degrees = 8, float cycles = 6, float duration = 0.8f, bool grows = true);
};

} // namespace engine
