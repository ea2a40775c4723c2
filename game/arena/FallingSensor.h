#pragma once
// The volume under the arena: ends the round when the player's car falls in and clears falling
// hex pieces.
#include "engine/core/Component.h"

namespace game {

class FallingSensor : public engine::Component {
protected:
    void onTriggerEnter(engine::SceneObject& other) override;
};

} // namespace game
