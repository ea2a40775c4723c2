/*
 * Asks for advertising consent once: onStart hides the popup and starts Offer, which waits, shows
 * the popup if "opened" is still 0, and stops time through Hold. Either answer goes through
 * Choose, which records it, starts the ads, hides the popup and calls Release. When consent is
 * already recorded, onStart starts the ads itself.
 */
#include "game/platform/gdprshowing.h"

#include "engine/core/World.h"

namespace game {

void gdprshowing::onStart() {
    startRoutine(Offer());
    if (gdprpopup) gdprpopup->setActive(false);
    if (world().ads().consentRecorded()) world().ads().initialize();
}

engine::Routine gdprshowing::Offer() {
    co_await engine::seconds(timer);
    auto& prefs = world().prefs();
    const bool offer = prefs.getInt("opened", 0) == 0;
    if (gdprpopup) {
        gdprpopup->setActive(offer);
        if (offer) Hold();
    }
    prefs.setInt("opened", 1); // persisted by the store's next save
}

void gdprshowing::privacypolicy() {
    if (privacy_policy_url.empty()) {
        world().log().warning("no privacy-policy address is set");
        return;
    }
    world().app().openUrl(privacy_policy_url);
}

void gdprshowing::Choose(bool personalised) {
    world().ads().recordConsent(personalised);
    world().ads().initialize();
    world().prefs().setInt("PA#1", personalised ? 0 : 1);
    if (gdprpopup) gdprpopup->setActive(false);
    Release();
}

void gdprshowing::Hold() {
    // A second hold would store the 0 set by the first as the scale to give back.
    if (m_holding) return;
    auto& time = world().time();
    m_heldScale = time.timeScale();
    time.setTimeScale(0);
    m_holding = true;
}

void gdprshowing::Release() {
    if (!m_holding) return;
    m_holding = false;
    if (pnl_pause && pnl_pause->activeSelf()) return; // the player paused under the popup
    world().time().setTimeScale(m_heldScale);
}

void gdprshowing::personalized() { Choose(true); }
void gdprshowing::nonpersonalized() { Choose(false); }

} // namespace game
