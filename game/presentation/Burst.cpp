#include "game/presentation/Burst.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/Easing.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiGroup.h"
#include "game/presentation/AccessibilitySettings.h"

namespace game {

namespace {

engine::UiGroup& groupOf(engine::SceneObject& o) {
    auto* g = o.getComponent<engine::UiGroup>();
    return g ? *g : o.addComponent<engine::UiGroup>();
}

} // namespace

void Burst::onActivate() {
    if (play_on_show) play();
    else if (!m_playing) showParts(false, false);  // shown only while it plays
}

void Burst::onStart() {
    if (!m_playing) showParts(false, false);  // parts added after the component start hidden too
}

void Burst::showParts(bool sparksShown, bool glowShown) {
    for (auto& s : sparks)
        if (s) s->setActive(sparksShown);
    if (glow) glow->setActive(glowShown);
}

void Burst::play() {
    m_still = AccessibilitySettings::of(world()).reducedMotion();
    m_time = 0;
    m_playing = true;
    showParts(!m_still, true);
    pose(0);
}

void Burst::update() {
    if (!m_playing) return;
    m_time += world().time().unscaledDeltaTime();
    const float t = std::min(m_time / std::max(duration, 1e-3f), 1.0f);
    pose(t);
    if (t >= 1) {
        m_playing = false;
        showParts(false, false);
    }
}

void Burst::pose(float t) {
    const std::size_t n = sparks.size();
    const float out = engine::ease(engine::Ease::OutCubic, t);
    for (std::size_t i = 0; i < n; ++i) {
        auto* s = sparks[i].get();
        auto* rect = s ? s->getComponent<engine::RectTransform>() : nullptr;
        if (!rect) continue;
        // Evenly round the circle, every other spark a little shorter, so it reads as a star.
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(std::max<std::size_t>(n, 1));
        const float reach = radius * (i % 2 ? 0.72f : 1.0f) * out;
        rect->setAnchoredPosition(reach * glm::vec2(std::cos(a), std::sin(a)));
        rect->setZRotation(a * 57.29578f);
        rect->setScale(glm::vec2(1.0f - 0.8f * t));
    }
    if (auto* g = glow.get()) {
        // Up quickly, then away, swelling and turning a little; without motion it only fades.
        const float swell = m_still ? 1.0f : 0.6f + 0.6f * out;
        if (auto* rect = g->getComponent<engine::RectTransform>()) {
            rect->setScale(glm::vec2(swell));
            rect->setZRotation(m_still ? 0.0f : 30.0f * t);
        }
        groupOf(*g).setAlpha(t < 0.2f ? t / 0.2f : 1.0f - (t - 0.2f) / 0.8f);
    }
}

} // namespace game
