/*
 * Keeps the money and best score as they stood when the round began, then fills the game-over
 * screen from the difference. Two flags that are never reset let each step run once per instance.
 */
#include "game/presentation/RoundSummary.h"

#include <algorithm>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/ui/Animator.h"
#include "game/flow/GameCore.h"

namespace game {

void RoundSummary::onStart() {
    if (ribbon) ribbon->setActive(false);
}

void RoundSummary::update() {
    auto* core = GameCore::instance.get();
    if (!core) return;
    if (!m_started) {
        // The round begins when the running screen first shows.
        if (!core->pnl_running || !core->pnl_running->activeSelf()) return;
        m_started = true;
        m_moneyAtStart = core->money;
        // Kept from the start, so a best raised during the round cannot hide the ribbon.
        m_bestAtStart = core->RoundBest();
    }
    if (m_shown || !core->gameover_shown || !core->pnl_gameover || !core->pnl_gameover->activeSelf()) return;
    m_shown = true;
    // A net loss shows as zero: 120 at the start and 95 now gives "+ 0".
    if (auto* t = t_money_earned.get()) t->setText("+ " + std::to_string(std::max(0, core->money - m_moneyAtStart)));
    if (core->score > m_bestAtStart && ribbon) {
        ribbon->setActive(true);
        if (auto* anim = ribbon->getComponent<engine::Animator>()) anim->setTrigger("go");
    }
}

} // namespace game
