/*
 * Forwards activation, deactivation and changes to the world's physics system, with m_kind picking
 * the collider or the body call; m_physics is set and cleared by that system, so a refused
 * registration leaves it null and a later join() can try again.
 */
#include "engine/physics/PhysicsComponent.h"

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

namespace engine {

void PhysicsComponent::join() {
    if (m_physics) return;
    PhysicsWorld* physics = world().system<PhysicsWorld>();
    if (!physics) return;
    if (m_kind == Kind::Collider)
        physics->addCollider(static_cast<BoxCollider&>(*this));
    else
        physics->addBody(static_cast<RigidBody&>(*this));
}

void PhysicsComponent::leave() {
    if (!m_physics) return;
    if (m_kind == Kind::Collider)
        m_physics->removeCollider(static_cast<BoxCollider&>(*this));
    else
        m_physics->removeBody(static_cast<RigidBody&>(*this));
}

void PhysicsComponent::changed() {
    if (m_physics) m_physics->componentChanged(*this);
}

} // namespace engine
