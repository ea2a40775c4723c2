#include "game/arena/CameraControl.h"

#include "engine/core/SceneObject.h"

namespace game {

void CameraControl::Follow() {
    // A removed target leaves the camera where it is.
    if (!target) return;
    const glm::vec3 t = target->position();
    pos = glm::vec3(t.x, 0.0f, t.z);
    object().setPosition(pos + offset_pos);
    object().lookAt(pos, glm::vec3(0, 1, 0));
}

} // namespace game
