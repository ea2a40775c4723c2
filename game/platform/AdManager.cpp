#include "game/platform/AdManager.h"

#include "engine/core/World.h"

namespace game {

void AdManager::onCreate() {
    object().keepAcrossLoads();
    if (!Instance)
        Instance = this;
    else
        world().remove(object()); // a copy in a later scene: the first one stays
}

void AdManager::ShowBanner() { world().ads().showBanner(); }

void AdManager::ShowInterstitial() { world().ads().showInterstitial(); }

void RequestInterstitial() {
    if (auto* m = AdManager::Instance.get()) m->ShowInterstitial();
}

} // namespace game
