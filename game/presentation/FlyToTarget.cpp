/*
 * Moves a rect from its rest position to a target's centre on unscaled time, so it also flies
 * while the game is paused. onActivate resets position, scale and clock; update recomputes the
 * target's place each time and so follows one that moves.
 */
#include "game/presentation/FlyToTarget.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Easing.h"
#include "engine/ui/RectTransform.h"

namespace game {

void FlyToTarget::onActivate() {
    auto* rect = object().getComponent<engine::RectTransform>();
    if (!rect) return;
    // Read only on the first activation, since later ones would find the rect where the last
    // flight left it.
    if (!m_haveRest) {
        m_rest = rect->anchoredPosition();
        m_haveRest = true;
    }
    rect->setAnchoredPosition(m_rest);
    rect->setScale({1, 1});
    m_time = 0;
}

void FlyToTarget::update() {
    auto* rect = object().getComponent<engine::RectTransform>();
    if (!rect || !target || !object().parent()) return;
    m_time += world().time().unscaledDeltaTime();
    // Negative until the delay has passed, which clamps to 0 and keeps the rect at rest. With
    // delay 0.5, duration 0.6 and time 0.8, t is 0.5 and the eased value 0.25.
    const float t = std::clamp((m_time - delay) / std::max(duration, 1e-3f), 0.0f, 1.0f);
    // The target's centre in the parent's space, then relative to this rect's anchor point.
    const engine::UiPlacement parent = engine::RectTransform::placementOf(*object().parent());
    const engine::UiPlacement aim = engine::RectTransform::placementOf(*target.get());
    glm::vec2 local;
    if (!parent.toLocal(aim.toWindowPoint(aim.rect.center()), local)) return;
    const glm::vec2 anchor = parent.rect.min + parent.rect.size() * rect->anchorMin();
    const float eased = engine::ease(engine::Ease::InQuad, t);
    rect->setAnchoredPosition(m_rest + (local - anchor - m_rest) * eased);
    if (t >= 1) rect->setScale({0, 0}); // arrived: gone until shown again
}

} // namespace game
