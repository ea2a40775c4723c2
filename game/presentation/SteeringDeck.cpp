/*
 * Stretches its own rectangle past the enclosing SafeFrame to the sides of that frame's parent,
 * and sets its group's opacity from the game-over flag. Both are redone each frame.
 */
#include "game/presentation/SteeringDeck.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"
#include "game/flow/GameCore.h"
#include "game/presentation/SafeFrame.h"

namespace game {

void SteeringDeck::onStart() {
    // Climbs the ancestors and stops at the nearest SafeFrame; without one, Place does nothing.
    for (auto* o = object().parent(); o && !m_frame; o = o->parent()) m_frame = o->getComponent<SafeFrame>();
    Place();
}

void SteeringDeck::Place() {
    auto* rect = object().getComponent<engine::RectTransform>();
    auto* frame = m_frame.get();
    auto* window = frame ? frame->object().parent() : nullptr;
    if (!rect || !window) return;
    // Out past the column's sides by as much as the column keeps from the window's.
    const glm::vec4 in = frame->insetsFor(engine::RectTransform::placementOf(*window).rect.size());
    // Negative insets push outwards: a canvas 1920 wide with a column of 1080 has side insets of
    // 420, so each side moves out by 420.
    rect->stretch({-in.x, 0}, {-in.z, 0});
}

void SteeringDeck::update() {
    Place(); // the window may have been resized
    auto* group = object().getComponent<engine::UiGroup>();
    if (!group) return;
    const GameCore* core = GameCore::instance.get();
    const bool over = core && core->gameover;
    const float step = fade_seconds > 0 ? world().time().unscaledDeltaTime() / fade_seconds : 1.0f;
    // A 0.03 s frame with the default fade takes off 0.25, so four such frames hide the deck; once
    // the flag clears, it is opaque again at once.
    group->setAlpha(over ? std::max(0.0f, group->alpha() - step) : 1.0f);
}

} // namespace game
