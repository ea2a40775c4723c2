#include "engine/physics/BoxCollider.h"

#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

BoxCollider::~BoxCollider() {
    if (m_physics) m_physics->removeCollider(*this);
}

void BoxCollider::setSize(const glm::vec3& size) {
    m_size = size;
    changed();
}

void BoxCollider::setCentre(const glm::vec3& centre) {
    m_centre = centre;
    changed();
}

void BoxCollider::setTrigger(bool trigger) {
    if (m_trigger == trigger) return;
    m_trigger = trigger;
    changed();
}

void BoxCollider::onCreate() { join(); }

void BoxCollider::onActivate() { join(); }

void BoxCollider::onDeactivate() {
    if (m_physics) m_physics->removeCollider(*this);
}

void BoxCollider::join() {
    if (m_physics) return;
    if (PhysicsWorld* physics = world().system<PhysicsWorld>()) physics->addCollider(*this);
}

void BoxCollider::changed() {
    if (m_physics) m_physics->colliderChanged(*this);
}

} // namespace engine
