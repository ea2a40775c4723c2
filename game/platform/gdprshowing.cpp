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
    if (gdprpopup) gdprpopup->setActive(prefs.getInt("opened", 0) == 0);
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
}

void gdprshowing::personalized() { Choose(true); }
void gdprshowing::nonpersonalized() { Choose(false); }

} // namespace game
