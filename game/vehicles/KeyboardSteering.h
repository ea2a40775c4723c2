#pragma once
// Desktop keys for the player's car: A/D always, and the arrow keys outside the editor build
// (where the car's own editor steering reads them). They steer through the same TurnLeft and
// TurnRight as the on-screen buttons.
#include "engine/core/Component.h"

namespace engine { class World; }

namespace game {

// Whether the arrow keys (and the controller) steer now: while the car drives with no screen
// over it, when the focus of the screens steps aside. In a world without a UI always.
bool steeringKeysActive(engine::World& world);

class KeyboardSteering : public engine::Component {
protected:
    void update() override;
};

} // namespace game
