/*
 * Setters store the new value before calling changed().
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

// Called here because the box's own members are already gone when the base destructor runs.
BoxCollider::~BoxCollider() { leave(); }

void BoxCollider::setSize(const glm::vec3& size) {
    m_size = size;
    changed();
}

void BoxCollider::setCentre(const glm::vec3& centre) {
    m_centre = centre;
    changed();
}

void BoxCollider::setTrigger(bool trigger) {
    // An equal value skips changed(), unlike in the other setters.
    if (m_trigger == trigger) return;
    m_trigger = trigger;
    changed();
}

} // namespace engine
