/*
 * Builds the preset clips: each factory starts from a default UiClip, sets the fields its kind
 * plays from, and returns it by value with onEnd still empty for the caller to fill.
 */
#include "engine/ui/UiClip.h"

namespace engine {

UiClip UiClip::scalePop(float peak, float duration, Ease easing) {
    UiClip c;
    c.kind = Kind::ScalePop;
    c.peakScale = peak;
    c.duration = duration;
    c.easing = easing;
    return c;
}

UiClip UiClip::slideIn(glm::vec2 offset, float duration, Ease easing) {
    UiClip c;
    c.kind = Kind::Slide;
    c.fromOffset = offset;
    c.toOffset = {0, 0};
    c.duration = duration;
    c.easing = easing;
    return c;
}

UiClip UiClip::slideOut(glm::vec2 offset, float duration, Ease easing) {
    // Takes the kind and timing from slideIn, then overwrites both ends: an offset of (0, 200)
    // runs from (0, 0) to (0, 200).
    UiClip c = slideIn(offset, duration, easing);
    c.fromOffset = {0, 0};
    c.toOffset = offset;
    return c;
}

UiClip UiClip::fade(float fromAlpha, float toAlpha, float duration, Ease easing) {
    UiClip c;
    c.kind = Kind::Fade;
    c.fromAlpha = fromAlpha;
    c.toAlpha = toAlpha;
    c.duration = duration;
    c.easing = easing;
    return c;
}

UiClip UiClip::shake(float degrees, float cycles, float duration, bool grows) {
    UiClip c;
    c.kind = Kind::Shake;
    c.shakeDegrees = degrees;
    c.shakeCycles = cycles;
    c.duration = duration;
    c.shakeGrows = grows;
    // Set outright, since the field's default is OutQuad.
    c.easing = Ease::Linear;
    return c;
}

} // namespace engine
