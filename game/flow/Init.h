#pragma once
// The start-up scene's component: initialises advertising, counts the launch, loads "game".
#include "engine/core/Component.h"

namespace game {

class Init : public engine::Component {
protected:
    void onStart() override;
};

} // namespace game
