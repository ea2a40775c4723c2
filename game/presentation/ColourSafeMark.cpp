/*
 * Each update compares the wanted visibility with the last one applied and touches the marks only
 * on a difference. m_shown starts at -1, so the first update applies either state.
 */
#include "game/presentation/ColourSafeMark.h"

#include "engine/core/World.h"
#include "game/presentation/AccessibilitySettings.h"
#include "game/vehicles/FollowerController.h"

namespace game {

void ColourSafeMark::onStart() { m_settings = &AccessibilitySettings::of(world()); }

bool ColourSafeMark::wanted() const {
    if (!m_settings || !m_settings->colourSafe()) return false;
    if (!chain_only) return true;
    // Without a FollowerController, chain-only marks stay hidden.
    const auto* car = object().getComponent<FollowerController>();
    return car && car->follow;
}

void ColourSafeMark::update() {
    const int show = wanted() ? 1 : 0;
    if (show == m_shown) return;
    m_shown = show;
    for (auto& m : marks)
        if (auto* o = m.get()) o->setActive(show == 1);
}

} // namespace game
