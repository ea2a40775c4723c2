#pragma once
// The banknote: pays 5 to the player's car and goes away.
#include "engine/core/Component.h"

namespace game {

class Money : public engine::Component {
protected:
    void onTriggerEnter(engine::SceneObject& other) override;
};

} // namespace game
