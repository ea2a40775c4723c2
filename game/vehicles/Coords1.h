#pragma once
// One recorded pose of the player's car.
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace game {

struct Coords1 {
    glm::vec3 pos{0.0f};
    glm::quat rot{1, 0, 0, 0};
};

} // namespace game
