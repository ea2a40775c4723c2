#pragma once
// What BoxCollider and RigidBody share: they take part in the world's physics exactly while
// active and enabled. The base registers them with the physics system when they are created or
// activated, takes them out when they are deactivated, and passes their changes on.
#include <cstdint>

#include "engine/core/Component.h"

namespace engine {

class PhysicsNode;
class PhysicsWorld;

class PhysicsComponent : public Component {
protected:
    enum class Kind { Collider, Body };
    explicit PhysicsComponent(Kind kind) : m_kind(kind) {}

    void onCreate() override { join(); }
    void onActivate() override { join(); }
    void onDeactivate() override { leave(); }

    // Leaves the physics system it is registered with; the derived destructors call it while the
    // whole component still exists.
    void leave();
    // Tells the physics system to rebuild it at the next step.
    void changed();

private:
    friend class PhysicsWorld;
    friend class PhysicsNode;
    // Registers with the world's physics system, if it has one.
    void join();

    Kind m_kind;
    PhysicsWorld* m_physics = nullptr;  // the physics world it is registered with, if any
    std::uint64_t m_objectId = 0;       // its object's id at registration
};

} // namespace engine
