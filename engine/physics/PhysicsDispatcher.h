#pragma once
// The collision dispatcher of the physics world: Bullet's, with the pairs that must not touch
// taken out before any contact is computed for them.
#include <btBulletDynamicsCommon.h>

namespace engine {

class PhysicsDispatcher : public btCollisionDispatcher {
public:
    explicit PhysicsDispatcher(btCollisionConfiguration* configuration) : btCollisionDispatcher(configuration) {}

    // False for triggers and point bodies (their overlaps are tested by the physics world itself),
    // for two objects that cannot move each other, and for an object and its own descendants.
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override;
};

} // namespace engine
