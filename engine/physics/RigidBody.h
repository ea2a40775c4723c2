#pragma once
// A rigid body: the object is moved by the simulation (or, when kinematic, by code only) and
// takes its BoxColliders on the same object as its shape. Without a solid (non-trigger)
// collider it is a point mass that moves and falls but touches nothing.
//
// Values set here reach the simulation at the next physics step, even before the body exists
// there; after every step the velocities read back what the simulation made of them. A dynamic
// body lives in world space: moving its parent does not carry it along, setting its own pose
// teleports it.
#include <cstdint>

#include <glm/vec3.hpp>

#include "engine/physics/PhysicsComponent.h"

namespace engine {

class RigidBody : public PhysicsComponent {
public:
    // A dynamic body of mass 1 under gravity, at rest.
    RigidBody() : PhysicsComponent(Kind::Body) {}
    ~RigidBody() override;

    // World-space velocity in units per second. A kinematic body moves with its object only;
    // its velocity reads as that motion over the last step, and setting it has no effect.
    const glm::vec3& velocity() const { return m_velocity; }
    void setVelocity(const glm::vec3& v);
    // World-space angular velocity in radians per second, in the sense of rotations: a positive
    // value about y turns +z towards +x.
    const glm::vec3& angularVelocity() const { return m_angularVelocity; }
    void setAngularVelocity(const glm::vec3& w);
    // Gravity (-9.81 on y by default) applies while on.
    bool useGravity() const { return m_useGravity; }
    void setUseGravity(bool on);
    // A kinematic body follows its object, pushes dynamic bodies and is never pushed.
    bool isKinematic() const { return m_kinematic; }
    void setKinematic(bool on);
    // Mass of a dynamic body; must be positive and finite (anything else is logged, and 1 is used).
    float mass() const { return m_mass; }
    void setMass(float mass);

private:
    friend class PhysicsWorld;
    friend class PhysicsNode;
    glm::vec3 m_velocity{0.0f};
    glm::vec3 m_angularVelocity{0.0f};
    bool m_velocityPending = false;  // set by code since the last push to the simulation
    bool m_useGravity = true;
    bool m_kinematic = false;
    float m_mass = 1.0f;
};

} // namespace engine
