/*
 * Aims again on every physics step at a point in its own column, so later tilting does not last.
 */
#include "game/arena/KeepProjectorDown.h"

#include "engine/core/SceneObject.h"

namespace game {

void KeepProjectorDown::physicsStep() {
    const glm::vec3 own = object().position();
    p = glm::vec3(own.x, -1.0f, own.z);
    object().lookAt(p, glm::vec3(0, 1, 0));
}

} // namespace game
