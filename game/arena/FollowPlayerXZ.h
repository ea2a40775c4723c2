#pragma once
// Keeps its object above or below the player's car, at its own height.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace game {

class FollowPlayerXZ : public engine::Component {
public:
    engine::ObjectRef player_transform;  // the first active object tagged "Player"
    glm::vec3 pos{0.0f};

protected:
    void onStart() override;
    void update() override;
};

} // namespace game
