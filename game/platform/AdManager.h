#pragma once
// The game's one entry point for advertisements; lives across scene loads.
#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class AdManager : public engine::Component {
public:
    // The one live manager (process-long); null before the first one is created.
    static inline engine::Ref<AdManager> Instance;

    void ShowBanner();
    void ShowInterstitial();

protected:
    void onCreate() override;
};

// Asks the live AdManager for an interstitial; nothing when there is none.
void RequestInterstitial();

} // namespace game
