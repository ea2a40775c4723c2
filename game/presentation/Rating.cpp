#include "game/presentation/Rating.h"

#include "engine/core/World.h"
#include "game/flow/GameCore.h"

namespace game {

void Rating::onStart() {
    auto& w = world();
    const int launches = w.prefs().getInt("launches", 1);
    const int rated = w.prefs().getInt("rated", 0);
    w.log().info("launches: " + std::to_string(launches));
    // Asked on the title: a scene that opens straight on the next round leaves it for the next title.
    const GameCore* core = GameCore::instance.get();
    if (core && core->opensOnRound()) return;
    if ((launches == 3 || launches == 5) && rated == 0) ShowDialog();
}

void Rating::ShowDialog() {
    if (grp_rate) grp_rate->setActive(true);
}

void Rating::CloseDialog() {
    if (grp_rate) grp_rate->setActive(false);
    MarkRated();
}

void Rating::Rate() {
    GoURL(store_address + world().app().bundleIdentifier());
    MarkRated();
}

void Rating::GoURL(const std::string& url) { world().app().openUrl(url); }

void Rating::MarkRated() {
    world().prefs().setInt("rated", 1);
    world().prefs().save();
}

} // namespace game
