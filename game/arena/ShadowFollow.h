#pragma once
// Keeps its object at a fixed world-space offset from its parent, whatever the parent's turn.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class ShadowFollow : public engine::Component {
public:
    glm::vec3 pos{0.0f};
    glm::vec3 offset{0.0f};  // designer: world axes

protected:
    void update() override;
};

} // namespace game
