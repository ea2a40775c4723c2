/*
 * Keeps award money as a debt in the preference store until it can be added to the player's money.
 * The trip methods only raise was_away; the next onResume then calls PayOwed, as onStart does when
 * it finds a stored debt. PayOwed takes the amount from the store, not from to_be_awarded, and
 * hands it to ConfirmAward.
 */
#include "game/shop/Awards.h"

#include <algorithm>

#include "engine/core/World.h"
#include "game/flow/GameCore.h"
#include "game/flow/GlobalVars.h"
#include "game/platform/Share.h"
#include "game/replay/PlayMode.h"

namespace game {

void Awards::Owe(engine::PreferenceStore& prefs, int amount) {
    // Summed as long long so two large ints can't overflow before the clamp. A negative amount
    // counts as 0: with 50 owed, adding 50 gives 100 and adding -20 leaves 50.
    const long long owed = static_cast<long long>(Owed(prefs)) + std::max(amount, 0);
    prefs.setInt(kPendingKey, GameCore::ClampedMoney(owed));
}

int Awards::Owed(const engine::PreferenceStore& prefs) { return std::max(prefs.getInt(kPendingKey, 0), 0); }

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

void Awards::onStart() {
    // A replay or the demo plays on a copy of the preferences: what is owed waits for the
    // player's own scene.
    const PlayMode& mode = PlayMode::of(world());
    if (mode.replaying || mode.demo) return;
    // Created after the controller, so the money is loaded by now.
    if (world().prefs().hasKey(kPendingKey)) {
        world().log().info("an award of " + std::to_string(Owed(world().prefs())) +
                           " was still owed from before; paid now");
        PayOwed();
    }
}

void Awards::onResume() {
    if (!was_away) return;
    // Cleared before paying, so a later resume without a new trip pays nothing.
    was_away = false;
    PayOwed();
}

void Awards::PayOwed() {
    auto& prefs = world().prefs();
    // Read before the key is deleted, since Owed would give 0 afterwards.
    const int amount = Owed(prefs);
    to_be_awarded = 0;
    if (!prefs.hasKey(kPendingKey)) return; // nothing owed: nothing shown
    if (!GameCore::instance) {
        world().log().warning("no game controller: the award of " + std::to_string(amount) + " stays owed");
        return;
    }
    prefs.deleteKey(kPendingKey);           // saved with the money, below
    // A stored 0 or negative debt is dropped without showing "+ 0".
    if (amount == 0) {
        prefs.save();
        return;
    }
    ConfirmAward(amount);
}

// Only the money needs a controller; the text and panel appear without one, so PayOwed checks for
// it before dropping the debt.
void Awards::ConfirmAward(int amt) {
    if (t_award) t_award->setText("+ " + std::to_string(amt));
    if (pnl_confirm) pnl_confirm->setActive(true);
    GlobalVars::award = amt;
    if (GameCore* core = GameCore::instance.get()) {
        core->AddMoney(amt);
        core->SaveMoney();
        core->ResolveGetNewCar();
    }
}

void Awards::CloseConfirm() {
    if (pnl_confirm) pnl_confirm->setActive(false);
}

} // namespace game
