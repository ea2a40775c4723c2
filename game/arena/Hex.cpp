/*
 * Draws a spin once at start and sets it again on every physics step, so contacts do not wear it
 * down.
 */
#include "game/arena/Hex.h"

#include "engine/core/World.h"

namespace game {

void Hex::onStart() {
    rb = object().getComponent<engine::RigidBody>();
    const int s = world().random().range(0, 2);
    const float w = world().random().range(0.7f, 2.0f);
    // A draw of 0 turns it the negative way: w = 1.5 gives -1.5, otherwise 1.5.
    eulerAngleVelocity = glm::vec3(0, s == 0 ? -w : w, 0);
}

void Hex::physicsStep() {
    if (auto* body = rb.get()) body->setAngularVelocity(eulerAngleVelocity);
}

} // namespace game
