#pragma once
// The scissors: turn slowly; taken by the player's car, they cut the end off the chain.
#include "engine/core/Component.h"

namespace game {

class Scissors : public engine::Component {
protected:
    void update() override;
    void onTriggerEnter(engine::SceneObject& other) override;
};

} // namespace game
