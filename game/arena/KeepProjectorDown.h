#pragma once
// Keeps a projector pointing straight down, at world height -1 under it.
#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace game {

class KeepProjectorDown : public engine::Component {
public:
    glm::vec3 p{0.0f};

protected:
    void physicsStep() override;
};

} // namespace game
