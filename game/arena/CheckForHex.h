#pragma once
// Removes every hex piece farther than 10 units from a given point.
#include "engine/core/Component.h"

namespace engine { class SceneObject; }

namespace game {

class CheckForHex : public engine::Component {
public:
    // Moves the checker to pos's world position, then removes the far pieces.
    void Check(engine::SceneObject& pos);
};

} // namespace game
