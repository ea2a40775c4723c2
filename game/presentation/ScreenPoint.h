#pragma once
// Where a point of the world shows on the screen through a camera.
#include <optional>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace engine {
class Camera;
}

namespace game {

// The point in window pixels (origin top-left, y down) on a screen of `screen` pixels; none when
// it lies behind the camera or the screen has no size.
std::optional<glm::vec2> windowPointOf(const engine::Camera& camera, glm::vec2 screen, const glm::vec3& point);

} // namespace game
