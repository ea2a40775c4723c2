#pragma once
// A box-shaped collider. Without a RigidBody on its object it is moved only by its scene object
// (dynamic bodies collide with it, nothing pushes it). A trigger pushes nothing and reports
// onTriggerEnter to both objects when an overlap with another collider begins, provided at least
// one of the two objects has a RigidBody. A disabled collider takes no part in anything.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsComponent.h"

namespace engine {

class BoxCollider : public PhysicsComponent {
public:
    // A solid 1 x 1 x 1 box at the object's origin.
    BoxCollider() : PhysicsComponent(Kind::Collider) {}
    // Full extents and centre in the object's own space; the object's world scale applies.
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& centre = glm::vec3(0.0f), bool trigger = false)
        : PhysicsComponent(Kind::Collider), m_size(size), m_centre(centre), m_trigger(trigger) {}
    ~BoxCollider() override;

    // Full extents along the object's own axes, before scaling.
    const glm::vec3& size() const { return m_size; }
    void setSize(const glm::vec3& size);
    // Offset of the box centre from the object's origin, in the object's own space.
    const glm::vec3& centre() const { return m_centre; }
    void setCentre(const glm::vec3& centre);
    // A trigger pushes nothing and reports the overlaps that begin.
    bool isTrigger() const { return m_trigger; }
    void setTrigger(bool trigger);

private:
    friend class PhysicsWorld;
    friend class PhysicsNode;
    glm::vec3 m_size{1.0f};
    glm::vec3 m_centre{0.0f};
    bool m_trigger = false;
    std::uint64_t m_serial = 0;         // unique per registration; names it in trigger bookkeeping
};

} // namespace engine
