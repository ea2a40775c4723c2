#pragma once
// A small UI tween played by an Animator: a scale pop, a slide of the anchoredPosition, or a
// fade of the object's group alpha.
#include <glm/vec2.hpp>

#include "engine/ui/Easing.h"
#include "engine/ui/EventList.h"

namespace engine {

struct UiClip {
    enum class Kind { ScalePop, Slide, Fade };

    Kind kind = Kind::Fade;
    float duration = 0.25f;        // seconds; 0 jumps to the end at once
    Ease easing = Ease::OutQuad;
    float peakScale = 1.15f;       // ScalePop: base scale times this at the middle, then back
    glm::vec2 fromOffset{0, 0};    // Slide: offsets from the base anchoredPosition
    glm::vec2 toOffset{0, 0};
    float fromAlpha = 0;           // Fade: group alpha
    float toAlpha = 1;
    EventList onEnd;               // fired when the clip has played to its end (not when cut off)

    // Scale up to base * peak and back to base.
    static UiClip scalePop(float peak = 1.15f, float duration = 0.2f, Ease easing = Ease::OutQuad);
    // From base + offset to the base position.
    static UiClip slideIn(glm::vec2 offset, float duration = 0.3f, Ease easing = Ease::OutCubic);
    // From the base position to base + offset.
    static UiClip slideOut(glm::vec2 offset, float duration = 0.3f, Ease easing = Ease::InQuad);
    static UiClip fade(float fromAlpha, float toAlpha, float duration = 0.25f, Ease easing = Ease::Linear);
};

} // namespace engine
