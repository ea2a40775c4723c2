/*
 * Fades a UI image or text to transparent and then deactivates its object. The base class does the
 * timing and blending, and reaches the colour through two virtual methods that each subclass ties
 * to its own UI component. Without such a component the colours keep their defaults and nothing is
 * drawn to, but the object is still deactivated on time.
 */
#include "game/presentation/FadeAlpha.h"

#include <algorithm>

#include <glm/common.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameCore.h"

namespace game {

void FadeAlphaBase::onStart() {
    timer = 0;
    glm::vec4 c;
    if (targetColour(c)) {
        clr_start = c;
        // The end keeps the start's red, green and blue, so only the alpha changes.
        clr_end = {c.r, c.g, c.b, 0};
    }
}

void FadeAlphaBase::update() {
    const GameCore* core = GameCore::instance.get();
    if (!core) return;
    const bool running = core->pnl_running && core->pnl_running->activeSelf();
    const bool hint = core->pnl_how_to_play && core->pnl_how_to_play->activeSelf();
    if (!running || hint) return;
    timer += world().time().deltaTime();
    // With a fade time of 2 and 1 second elapsed, perc is 0.5; the 2.0 fallback passes the test
    // below at once.
    perc = fade_time > 0 ? timer / fade_time : 2.0f; // no fade time: over at once
    setTargetColour(glm::mix(clr_start, clr_end, std::clamp(perc, 0.0f, 1.0f)));
    if (perc > 1) object().setActive(false);
}

bool FadeColorAlpha::targetColour(glm::vec4& c) const {
    auto* img = object().getComponent<engine::UiImage>();
    if (img) c = img->colour();
    return img != nullptr;
}

void FadeColorAlpha::setTargetColour(glm::vec4 c) {
    if (auto* img = object().getComponent<engine::UiImage>()) img->setColour(c);
}

bool FadeTextAlpha::targetColour(glm::vec4& c) const {
    auto* t = object().getComponent<engine::UiText>();
    if (t) c = t->colour();
    return t != nullptr;
}

void FadeTextAlpha::setTargetColour(glm::vec4 c) {
    if (auto* t = object().getComponent<engine::UiText>()) t->setColour(c);
}

} // namespace game
