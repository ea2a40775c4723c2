#include "game/arena/ShadowQuad.h"

#include <cmath>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/World.h"

namespace game {

glm::quat ShadowQuad::flatHeading(const glm::quat& rotation) {
    // The heading of the forward axis over the ground; a part standing on its nose or tail
    // takes the heading of its right axis instead (turned back by a quarter).
    glm::vec3 f = rotation * glm::vec3(0, 0, 1);
    float yaw = 0;
    if (f.x * f.x + f.z * f.z > 1e-6f) {
        yaw = std::atan2(f.x, f.z);
    } else {
        const glm::vec3 r = rotation * glm::vec3(1, 0, 0);
        yaw = std::atan2(r.x, r.z) - glm::half_pi<float>();
    }
    return glm::angleAxis(yaw, glm::vec3(0, 1, 0));
}

void ShadowQuad::onStart() { ground_transform = world().find("Plane"); }

void ShadowQuad::update() {
    if (!ground_transform) return;
    const glm::vec3 own = object().position();
    pos = glm::vec3(own.x, ground_transform->position().y + 0.01f, own.z);
    object().setPosition(pos);
    // A shadow lies flat on the ground whatever its part does in the air, but keeps the
    // part's heading, so it turns with the part.
    object().setRotation(flatHeading(object().rotation()));
    auto* parent = object().parent();
    if (parent && std::fabs(parent->position().y - pos.y) < 0.01f) world().remove(object());
}

} // namespace game
