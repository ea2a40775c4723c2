/*
 * Stores a body's settings for the simulation to pick up: velocities only raise a pending flag,
 * while gravity, kinematic and mass call changed(), and only when the value differs, so repeated
 * sets cost nothing.
 */
#include "engine/physics/RigidBody.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

RigidBody::~RigidBody() { leave(); }

void RigidBody::setVelocity(const glm::vec3& v) {
    m_velocity = v;
    m_velocityPending = true;
}

void RigidBody::setAngularVelocity(const glm::vec3& w) {
    m_angularVelocity = w;
    m_velocityPending = true;
}

void RigidBody::setUseGravity(bool on) {
    if (m_useGravity == on) return;
    m_useGravity = on;
    changed();
}

void RigidBody::setKinematic(bool on) {
    if (m_kinematic == on) return;
    m_kinematic = on;
    changed();
}

void RigidBody::setMass(float mass) {
    if (m_mass == mass) return;
    m_mass = mass;
    changed();
}

} // namespace engine
