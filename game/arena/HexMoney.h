#pragma once
// The trigger of a money hex: pays 1 to the object named "Player" and removes the whole hex.
#include "engine/core/Component.h"

namespace game {

class HexMoney : public engine::Component {
protected:
    void onTriggerEnter(engine::SceneObject& other) override;
};

} // namespace game
