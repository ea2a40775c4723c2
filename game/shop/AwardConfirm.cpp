/*
 * Fills the text from GlobalVars::award on activation, and leaves it untouched without the stored
 * key.
 */
#include "game/shop/AwardConfirm.h"

#include "engine/core/World.h"
#include "game/flow/GlobalVars.h"

namespace game {

void AwardConfirm::onActivate() {
    if (t_award && world().prefs().hasKey(object().name())) t_award->setText("+ " + std::to_string(GlobalVars::award));
}

} // namespace game
