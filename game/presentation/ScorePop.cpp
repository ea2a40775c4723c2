/*
 * Polls the score each frame and, on a rise, fires the pop and restarts a flash that fades back to
 * the text's starting colour.
 */
#include "game/presentation/ScorePop.h"

#include <glm/common.hpp>

#include "engine/core/World.h"
#include "engine/ui/Animator.h"
#include "engine/ui/UiText.h"
#include "game/flow/GameCore.h"

namespace game {

void ScorePop::onStart() {
    if (auto* t = object().getComponent<engine::UiText>()) m_colour = t->colour();
    if (auto* core = GameCore::instance.get()) m_seen = core->score;
}

void ScorePop::update() {
    auto* core = GameCore::instance.get();
    auto* text = object().getComponent<engine::UiText>();
    if (!core || !text) return;
    if (core->score > m_seen) {
        if (auto* anim = object().getComponent<engine::Animator>()) anim->setTrigger("pop");
        m_flash = flash_seconds;
    }
    // Follows the score down as well, so after a reset the next rise counts from the new value.
    m_seen = core->score;
    if (m_flash <= 0) return;
    m_flash = glm::max(0.0f, m_flash - world().time().deltaTime());
    // The last step has m_flash at 0, which restores m_colour exactly.
    text->setColour(glm::mix(m_colour, flash_colour, m_flash / flash_seconds));
}

} // namespace game
