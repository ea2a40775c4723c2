#pragma once
// A button target that asks for nothing: kept for screens that bind it.
#include "engine/core/Component.h"

namespace game {

class AdFiring : public engine::Component {
public:
    void ShowInterstitial() {}
};

} // namespace game
