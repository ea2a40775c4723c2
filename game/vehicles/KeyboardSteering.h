#pragma once
// Desktop keys for the player's car: A/D always, and the arrow keys outside the editor build
// (where the car's own editor steering reads them). They steer through the same TurnLeft and
// TurnRight as the on-screen buttons.
#include "engine/core/Component.h"

namespace game {

class KeyboardSteering : public engine::Component {
protected:
    void update() override;
};

} // namespace game
