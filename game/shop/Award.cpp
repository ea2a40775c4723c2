#include "game/shop/Award.h"

#include "engine/core/World.h"
#include "game/shop/Awards.h"

namespace game {

void Award::onActivate() {
    if (t_text) t_text->setText("+ " + std::to_string(money));
    if (world().prefs().hasKey(object().name())) object().setActive(false);
}

void Award::UseAward() {
    if (auto* awards = world().findComponent<Awards>()) awards->to_be_awarded = money;
    object().setActive(false);
    // The button goes for good in the same save that records what it owes.
    auto& prefs = world().prefs();
    Awards::Owe(prefs, money);
    prefs.setInt(object().name(), 1);
    prefs.save();
}

} // namespace game
