/*
 * Looks its target up once at start, then copies x and z from it on every update; without a target
 * it stays put.
 */
#include "game/arena/FollowPlayerXZ.h"

#include "engine/core/World.h"

namespace game {

void FollowPlayerXZ::onStart() { player_transform = world().findWithTag("Player"); }

void FollowPlayerXZ::update() {
    if (!player_transform) return;
    const glm::vec3 p = player_transform->position();
    pos = glm::vec3(p.x, object().position().y, p.z);
    object().setPosition(pos);
}

} // namespace game
