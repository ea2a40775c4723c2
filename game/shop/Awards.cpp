/*
 * Sends the player out of the game and pays on the return. A trip sets was_away; the next resume
 * clears it and passes any amount owed to ConfirmAward, which updates the panel, GlobalVars and
 * GameCore's money.
 */
#include "game/shop/Awards.h"

#include "engine/core/World.h"
#include "game/flow/GameCore.h"
#include "game/flow/GlobalVars.h"
#include "game/platform/Share.h"

namespace game {

void Awards::RateForMoney() {
    world().app().openUrl("market://details?id=" + world().app().bundleIdentifier());
    was_away = true;
}

void Awards::ShareForMoney() {
    was_away = true;
    if (auto* share = world().findComponent<Share>())
        share->ShareScreenshot();
    else
        world().log().warning("no share component in the scene: nothing shared");
}

void Awards::OpenURL(const std::string& url) {
    was_away = true;
    world().app().openUrl(url);
}

void Awards::onResume() {
    if (!was_away) return;
    was_away = false;
    if (to_be_awarded == 0) return; // nothing owed: nothing shown
    const int amount = to_be_awarded;
    // Cleared before the payment, so a later resume finds zero and pays nothing.
    to_be_awarded = 0;
    ConfirmAward(amount);
}

void Awards::ConfirmAward(int amt) {
    if (t_award) t_award->setText("+ " + std::to_string(amt));
    if (pnl_confirm) pnl_confirm->setActive(true);
    GlobalVars::award = amt;
    // Without a GameCore the panel still opens, but no money is added.
    if (GameCore* core = GameCore::instance.get()) {
        core->AddMoney(amt);
        core->SaveMoney();
    }
}

void Awards::CloseConfirm() {
    if (pnl_confirm) pnl_confirm->setActive(false);
}

} // namespace game
