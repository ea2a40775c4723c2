/*
 * Polls a callback on start and on every update and puts the result into a text or a bar's width.
 */
#include "game/presentation/LiveValue.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"

namespace game {

void LiveNumber::Refresh() {
    auto* text = object().getComponent<engine::UiText>();
    if (!value || !text) return;
    const int v = value();
    // m_shown lets a first value of 0 through, although m_last also starts at 0.
    if (m_shown && v == m_last) return;
    m_shown = true;
    m_last = v;
    text->setText(std::to_string(v));
}

void LiveBar::Refresh() {
    auto* rect = object().getComponent<engine::RectTransform>();
    auto* f = fill.get();
    if (!value || !rect || !f) return;
    // A bar 200 wide at 0.25 gets a fill of 50; 1.3 counts as 1.
    const float t = std::clamp(value(), 0.0f, 1.0f);
    const glm::vec2 size = rect->sizeDelta();
    f->setSizeDelta({size.x * t, size.y});
}

} // namespace game
