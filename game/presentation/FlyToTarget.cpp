#include "game/presentation/FlyToTarget.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/ui/Easing.h"
#include "engine/ui/RectTransform.h"
#include "game/presentation/AccessibilitySettings.h"

namespace game {

void FlyToTarget::onActivate() {
    auto* rect = object().getComponent<engine::RectTransform>();
    if (!rect) return;
    if (!m_haveRest) {
        m_rest = rect->anchoredPosition();
        m_haveRest = true;
    }
    rect->setAnchoredPosition(m_rest);
    m_time = 0;
    m_from = m_rest + thrown;
    // Under reduced motion nothing flies: the coin stays out of sight (the amount says it all).
    m_still = AccessibilitySettings::of(world()).reducedMotion();
    rect->setScale(m_still ? glm::vec2(0) : glm::vec2(1));
}

void FlyToTarget::update() {
    auto* rect = object().getComponent<engine::RectTransform>();
    if (!rect || !target || !object().parent() || m_still) return;
    m_time += world().time().unscaledDeltaTime();
    const float t = std::clamp((m_time - delay) / std::max(duration, 1e-3f), 0.0f, 1.0f);
    // The target's centre in the parent's space, then relative to this rect's anchor point.
    const engine::UiPlacement parent = engine::RectTransform::placementOf(*object().parent());
    const engine::UiPlacement aim = engine::RectTransform::placementOf(*target.get());
    glm::vec2 local;
    if (!parent.toLocal(aim.toWindowPoint(aim.rect.center()), local)) return;
    const glm::vec2 anchor = parent.rect.min + parent.rect.size() * rect->anchorMin();
    if (m_time < delay && m_from != m_rest) {
        // The toss: out from the place, slowing as it gets there.
        const float toss = engine::ease(engine::Ease::OutQuad, std::clamp(m_time / std::max(delay, 1e-3f), 0.0f, 1.0f));
        rect->setAnchoredPosition(m_rest + (m_from - m_rest) * toss);
        return;
    }
    const float eased = engine::ease(engine::Ease::InQuad, t);
    rect->setAnchoredPosition(m_from + (local - anchor - m_from) * eased);
    if (t >= 1) rect->setScale({0, 0}); // arrived: gone until shown again
}

} // namespace game
