#include "game/arena/ShadowQuad.h"

#include <cmath>

#include "engine/core/World.h"

namespace game {

void ShadowQuad::onStart() { ground_transform = world().find("Plane"); }

void ShadowQuad::update() {
    if (!ground_transform) return;
    const glm::vec3 own = object().position();
    pos = glm::vec3(own.x, ground_transform->position().y + 0.01f, own.z);
    object().setPosition(pos);
    // A shadow lies flat on the ground whatever its part does in the air.
    object().setRotation(glm::quat(1, 0, 0, 0));
    auto* parent = object().parent();
    if (parent && std::fabs(parent->position().y - pos.y) < 0.01f) world().remove(object());
}

} // namespace game
