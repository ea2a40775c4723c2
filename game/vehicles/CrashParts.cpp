/*
 * Turns a model's part into a free body: it leaves its parent first, so the model's later motion
 * no longer carries it, and then gets its launch velocity and spin.
 */
#include "game/vehicles/CrashParts.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RigidBody.h"

namespace game {

void ThrowPart(engine::SceneObject& part, const engine::SceneObject& model) {
    part.setParent(nullptr, true);
    auto* rb = part.getComponent<engine::RigidBody>();
    if (rb) rb->setKinematic(false);
    if (auto* box = part.getComponent<engine::BoxCollider>()) box->setEnabled(true);
    // Without a rigid body the part is still detached, just not thrown.
    if (!rb) return;
    rb->setVelocity(glm::vec3(0, 1, 0) * 5.0f + model.forward() * 1.5f);
    auto& random = part.world().random();
    const int a = random.range(-4, 4);
    const int b = random.range(-4, 4);
    const int c = random.range(-4, 4);
    rb->setAngularVelocity(glm::vec3(a, b, c));
}

} // namespace game
