/*
 * Measures from its own object, moved to the given point first; height counts in the distance, and
 * a piece at exactly 10 units stays.
 */
#include "game/arena/CheckForHex.h"

#include <glm/geometric.hpp>

#include "engine/core/World.h"
#include "game/arena/Hex.h"

namespace game {

void CheckForHex::Check(engine::SceneObject& pos) {
    object().setPosition(pos.position());
    const glm::vec3 here = object().position();
    for (auto* hex : world().findComponents<Hex>())
        if (glm::distance(hex->object().position(), here) > 10.0f) world().remove(hex->object());
}

} // namespace game
