/*
 * Projects a world point with the camera's matrices at the screen's aspect ratio.
 */
#include "game/presentation/ScreenPoint.h"

#include <glm/mat4x4.hpp>
#include <glm/vec4.hpp>

#include "engine/render/Camera.h"

namespace game {

std::optional<glm::vec2> windowPointOf(const engine::Camera& camera, glm::vec2 screen, const glm::vec3& point) {
    if (screen.x <= 0 || screen.y <= 0) return std::nullopt;
    const glm::vec4 clip = camera.projectionMatrix(screen.x / screen.y) * camera.viewMatrix() * glm::vec4(point, 1.0f);
    // Checked before the divide, which would blow up near zero and mirror points behind the
    // camera. Points beyond the screen's edges still give a result.
    if (clip.w <= 1e-3f) return std::nullopt;
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::vec2((ndc.x + 1) * 0.5f * screen.x, (1 - ndc.y) * 0.5f * screen.y);
}

} // namespace game
