/*
 * Runs the flash, slow-down and shake off one clock, m_since, which is 0 in the first update that
 * finds the game over and -1 while it is not. The clock counts unscaled time, so the slow-down
 * does not stretch the effects.
 */
#include "game/presentation/CrashImpact.h"

#include <algorithm>
#include <cmath>

#include "engine/core/World.h"
#include "engine/ui/UiImage.h"
#include "game/flow/GameCore.h"
#include "game/presentation/AccessibilitySettings.h"

namespace game {

void CrashImpact::onStart() {
    m_settings = &AccessibilitySettings::of(world());
    SetFlash(0);
}

void CrashImpact::SetFlash(float alpha) {
    auto* o = flash.get();
    if (!o) return;
    o->setActive(alpha > 0);
    if (auto* img = o->getComponent<engine::UiImage>()) {
        glm::vec4 c = img->colour();
        c.a = alpha;
        img->setColour(c);
    }
}

float CrashImpact::speedAt(float since) const {
    // With no ease time this returns before the division below.
    if (since < 0 || since >= slow_hold_seconds + slow_ease_seconds) return 1;
    if (since < slow_hold_seconds) return slow_scale;
    const float u = (since - slow_hold_seconds) / slow_ease_seconds;
    // Smoothstep from slow_scale to 1: at 0.425 s u is 0.5, giving 0.3 + 0.7 * 0.5 = 0.65.
    return slow_scale + (1 - slow_scale) * u * u * (3 - 2 * u);
}

void CrashImpact::update() {
    auto& w = world();
    const GameCore* core = GameCore::instance.get();
    const bool over = core && core->gameover;
    if (!over) {
        m_since = -1;
        return;
    }
    const bool first = m_since < 0;
    m_since = first ? 0 : m_since + w.time().unscaledDeltaTime();
    if (m_settings->reducedMotion()) {
        SetFlash(0);
        return;
    }

    // The flash: at once, then gone.
    SetFlash(flash_alpha * std::max(0.0f, 1 - m_since / flash_seconds));

    // The slow-down: only while nothing else holds the time (a pause stops it at 0).
    auto& time = w.time();
    const bool due = m_since < slow_hold_seconds + slow_ease_seconds;
    // Starts only in the first update and goes on only while unbroken: a pause clears m_slowing,
    // and the slow-down does not resume after it.
    if (due && time.timeScale() > 0 && (m_slowing || first)) {
        m_slowing = true;
        time.setTimeScale(speedAt(m_since));
    } else if (m_slowing) {
        m_slowing = false;
        // A scale of 0 belongs to a pause, so it is left alone.
        if (time.timeScale() > 0) time.setTimeScale(1);
    }

    // The shake: two unrelated sines across and up the screen, dying away.
    if (m_since < shake_seconds) {
        const float fade = 1 - m_since / shake_seconds;
        const float size = shake_size * fade * fade;
        const glm::vec3 across = object().right(), up = object().up();
        // Added to the current position and not taken back here, so the camera must be placed
        // afresh each frame before this runs.
        object().setPosition(object().position() + across * (size * std::sin(m_since * 71.0f)) +
                             up * (size * 0.7f * std::sin(m_since * 53.0f + 1.3f)));
    }
}

} // namespace game
