#pragma once
// The physics system: owns the Bullet world, keeps it in step with the rigid bodies and box
// colliders in the scene, simulates one fixed step at a time and reports trigger contacts.
//
//   world.addSystem(std::make_unique<PhysicsWorld>());
//
// Each step: colliders and bodies that joined, left or changed are (re)built; poses moved by
// code are pushed (objects without a body, kinematic bodies, teleported dynamic bodies); the
// simulation advances by exactly the step length; dynamic bodies' poses and every body's
// velocities are written back; then the trigger overlaps that began in this step are delivered
// to both objects, ordered by object ids.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/EngineSystem.h"
#include "engine/physics/TriggerTracker.h"

class btBroadphaseInterface;
class btOverlappingPairCache;
class btCollisionConfiguration;
class btConstraintSolver;
class btDiscreteDynamicsWorld;

namespace engine {

class BoxCollider;
class PhysicsDispatcher;
class PhysicsNode;
class PhysicsComponent;
struct PhysicsLink;
class RigidBody;
class SceneObject;

class PhysicsWorld : public EngineSystem {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One fixed step of stepSeconds (as described above); other lengths are logged and skipped.
    void physicsStep(World& world, float stepSeconds) override;
    // Drops the object's collision objects at once; its pending trigger contacts are skipped.
    void objectRemoved(World& world, SceneObject& object) override;

    // Puts the simulation where a fresh one with the same objects would be: every collision
    // object taken out and built again from its components in object order, the broadphase's
    // handles and pairs and the solver started anew. What the next steps do then depends only on
    // the objects, not on the steps before them, so a round started after a restart plays the
    // same however long the title was up before it (replays rely on that).
    void restart();
    // Acceleration of bodies that use gravity; (0, -9.81, 0) unless set.
    glm::vec3 gravity() const;
    void setGravity(const glm::vec3& g);
    // Colliders and bodies taking part (active and enabled ones).
    std::size_t colliderCount() const { return m_colliders.size(); }
    std::size_t bodyCount() const { return m_bodyCount; }
    // Trigger overlaps that existed after the last step.
    std::size_t triggerOverlapCount() const { return m_triggers.overlapCount(); }

private:
    friend class PhysicsComponent;

    // A registered collider and the object it was registered on.
    struct ColliderEntry {
        BoxCollider* collider;
        std::uint64_t objectId;
    };

    // Called by the components as they become active and enabled, stop being so, or change.
    void addCollider(BoxCollider& c);
    void removeCollider(BoxCollider& c);
    void addBody(RigidBody& b);
    void removeBody(RigidBody& b);
    // A collider or body of this world changed (size, mass, kinematic, ...).
    void componentChanged(PhysicsComponent& c);

    // The object's node, made if it has none yet.
    PhysicsNode& nodeFor(SceneObject& object);
    PhysicsNode* findNode(std::uint64_t objectId) const;
    void eraseNode(std::uint64_t objectId);
    // After a component left a node: its collision objects go now, the rest is rebuilt later.
    void shrink(std::uint64_t objectId);
    // Registers the components that were in the world before this system was added.
    void adoptExisting(World& world);
    // Rebuilds the nodes whose components joined, left or changed since the last step.
    void rebuildChanged();
    // Wakes bodies asleep against a collider that code moved in this step.
    void wakeBodiesOnMovedColliders();
    // Moves the colliders on and under the objects of dynamic bodies that moved.
    void followMovedBodies(const std::vector<PhysicsNode*>& moved);
    // Finds the trigger overlaps that exist now and hands them to the tracker.
    void collectTriggerOverlaps();
    void collectBoxOverlaps(const PhysicsLink& a, const PhysicsLink& b);
    // Calls both objects of every overlap that began, skipping those that left meanwhile.
    void deliver(const std::vector<TriggerTracker::Contact>& began);
    // The object of a registered, enabled collider on an active object; nullptr otherwise.
    SceneObject* liveObject(std::uint64_t colliderSerial) const;

    std::unique_ptr<btCollisionConfiguration> m_configuration;
    std::unique_ptr<PhysicsDispatcher> m_dispatcher;
    std::unique_ptr<btOverlappingPairCache> m_pairs;  // the broadphase's; outlives it
    std::unique_ptr<btBroadphaseInterface> m_broadphase;
    std::unique_ptr<btConstraintSolver> m_solver;
    std::unique_ptr<btDiscreteDynamicsWorld> m_dynamics;

    // By object id, in a flat array sorted by it: steps run in a fixed order and walk it quickly.
    std::vector<std::pair<std::uint64_t, std::unique_ptr<PhysicsNode>>> m_nodes;
    std::vector<PhysicsNode*> m_moved;                                // reused by every step
    std::vector<std::uint64_t> m_changed;                             // ids of nodes to rebuild, sorted
    std::unordered_map<std::uint64_t, ColliderEntry> m_colliders;     // by registration serial
    std::size_t m_bodyCount = 0;
    std::uint64_t m_nextSerial = 1;
    TriggerTracker m_triggers;
    bool m_adopted = false;
    bool m_badStepLogged = false;
};

} // namespace engine
