#pragma once
// A box-shaped collider. Without a RigidBody on its object it is moved only by its scene object
// (dynamic bodies collide with it, nothing pushes it). A trigger pushes nothing and reports
// onTriggerEnter to both objects when an overlap with another collider begins, provided at least
// one of the two objects has a RigidBody. A disabled collider takes no part in anything.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"

namespace engine {

class PhysicsNode;
class PhysicsWorld;

class BoxCollider : public Component {
public:
    // A solid 1 x 1 x 1 box at the object's origin.
    BoxCollider() = default;
    // Full extents and centre in the object's own space; the object's world scale applies.
    explicit BoxCollider(const glm::vec3& size, const glm::vec3& centre = glm::vec3(0.0f), bool trigger = false)
        : m_size(size), m_centre(centre), m_trigger(trigger) {}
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

protected:
    // It takes part in the simulation exactly while active and enabled.
    void onCreate() override;
    void onActivate() override;
    void onDeactivate() override;

private:
    friend class PhysicsWorld;
    friend class PhysicsNode;
    // Registers with the world's physics system, if it has one.
    void join();
    // Tells the physics system to rebuild it at the next step.
    void changed();

    glm::vec3 m_size{1.0f};
    glm::vec3 m_centre{0.0f};
    bool m_trigger = false;
    PhysicsWorld* m_physics = nullptr;  // the physics world it is registered with, if any
    std::uint64_t m_serial = 0;         // unique per registration; names it in trigger bookkeeping
    std::uint64_t m_objectId = 0;       // its object's id at registration
};

} // namespace engine
