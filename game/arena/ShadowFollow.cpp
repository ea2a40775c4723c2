/*
 * Adds the offset to the parent's world position on every update; without a parent nothing moves.
 */
#include "game/arena/ShadowFollow.h"

#include "engine/core/SceneObject.h"

namespace game {

void ShadowFollow::update() {
    auto* parent = object().parent();
    if (!parent) return;
    pos = parent->position() + offset;
    object().setPosition(pos);
}

} // namespace game
