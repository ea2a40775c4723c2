#include "engine/physics/PhysicsWorld.h"

#include <algorithm>

#include <cmath>
#include <string>

#include <btBulletDynamicsCommon.h>

#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/FloorSeams.h"
#include "engine/physics/ParkingBroadphase.h"
#include "engine/physics/PhysicsDispatcher.h"
#include "engine/physics/PhysicsNode.h"
#include "engine/physics/RecyclingHeap.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// The ids of nodes to rebuild: a sorted array, which keeps its room from step to step.
void insertId(std::vector<std::uint64_t>& ids, std::uint64_t id) {
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at == ids.end() || *at != id) ids.insert(at, id);
}
void eraseId(std::vector<std::uint64_t>& ids, std::uint64_t id) {
    const auto at = std::lower_bound(ids.begin(), ids.end(), id);
    if (at != ids.end() && *at == id) ids.erase(at);
}

// An object never touches itself or its own descendants: their colliders move together.
bool related(const SceneObject& a, const SceneObject& b) {
    return &a == &b || a.isDescendantOf(b) || b.isDescendantOf(a);
}

// Bullet's pools of contact manifolds and collision algorithms, sized for our scenes: at most 17
// manifolds and 37 algorithms were in use at once, in autopilot rounds to the crash and in a
// round with a chain of 1,000 cars (the chain's cars never pair with each other). Bullet takes
// more from the heap when a pool runs out; its defaults (4,096 each) hold megabytes that a game
// of this size never touches, and each pool is written through when it is made.
constexpr int kManifoldPool = 256;
constexpr int kAlgorithmPool = 256;

std::unique_ptr<btCollisionConfiguration> makeConfiguration() {
    // The configuration is the world's first Bullet object: from here on Bullet's memory is
    // recycled.
    bullet::installRecyclingHeap();
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = kManifoldPool;
    info.m_defaultMaxCollisionAlgorithmPoolSize = kAlgorithmPool;
    return std::make_unique<btDefaultCollisionConfiguration>(info);
}

// Sweep and prune: its pairs come and go in an order that depends only on the objects and their
// moves. Bullet's tree broadphase rebalances by comparing its nodes' addresses, so where the heap
// put them changed the order of pairs and contacts, and the simulation by a hair: a replay after
// a long wait on the title ended with another score. The bounds hold the arena many times over
// (an object beyond them is kept at the edge), the handles far more objects than a round has.
// The triggers of objects without a body are parked out of the sweep while they are far from
// every body (a long chain's cars, which never pair with each other, crossed each other's bounds
// on every step), with the same pairs in the same order as without it.
std::unique_ptr<btBroadphaseInterface> makeBroadphase(btOverlappingPairCache& pairs) {
    return std::make_unique<ParkingBroadphase>(btVector3(-1000, -1000, -1000), btVector3(1000, 1000, 1000), 8192,
                                               pairs, PhysicsNode::freeTriggerGroup(),
                                               PhysicsNode::freeTriggerMask());
}

// Sweep and prune asks its pair cache to remove every pair whose bounds stop overlapping, also
// the many that the collision groups never let in (the chain's cars with each other), each a
// hash lookup that finds nothing. Those are answered at once. A pair in the cache always passed
// the group test, and an object's groups are fixed while it is in the world (there is no
// overlap filter callback), so no pair that is there is ever skipped.
class GroupFilteredPairCache final : public btHashedOverlappingPairCache {
public:
    void* removeOverlappingPair(btBroadphaseProxy* a, btBroadphaseProxy* b, btDispatcher* dispatcher) override {
        if (!needsBroadphaseCollision(a, b)) return nullptr;
        return btHashedOverlappingPairCache::removeOverlappingPair(a, b, dispatcher);
    }
};

} // namespace

PhysicsWorld::PhysicsWorld()
    : m_configuration(makeConfiguration()),
      m_dispatcher(std::make_unique<PhysicsDispatcher>(m_configuration.get())),
      m_pairs(std::make_unique<GroupFilteredPairCache>()),
      m_broadphase(makeBroadphase(*m_pairs)),
      m_solver(std::make_unique<btSequentialImpulseConstraintSolver>()),
      m_dynamics(std::make_unique<btDiscreteDynamicsWorld>(m_dispatcher.get(), m_broadphase.get(), m_solver.get(),
                                                           m_configuration.get())) {
    m_dynamics->setGravity(btVector3(0.0f, -9.81f, 0.0f));
    bullet::installFloorSeamHook();
    // Bounds of objects at rest are not refreshed every step; whatever moves them refreshes them.
    m_dynamics->setForceUpdateAllAabbs(false);
}

PhysicsWorld::~PhysicsWorld() {
    // Components that outlive this system must not call back into it.
    for (auto& [serial, entry] : m_colliders) entry.collider->m_physics = nullptr;
    for (auto& [id, node] : m_nodes)
        if (node->body()) node->body()->m_physics = nullptr;
    m_nodes.clear();  // their collision objects leave the Bullet world while it still exists
}

glm::vec3 PhysicsWorld::gravity() const { return bullet::toGlm(m_dynamics->getGravity()); }

void PhysicsWorld::setGravity(const glm::vec3& g) { m_dynamics->setGravity(bullet::toBt(g)); }

// ---- Registration.

namespace {

template <class Nodes> auto nodeAt(Nodes& nodes, std::uint64_t id) {
    return std::lower_bound(nodes.begin(), nodes.end(), id, [](const auto& e, std::uint64_t v) { return e.first < v; });
}

} // namespace

PhysicsNode& PhysicsWorld::nodeFor(SceneObject& object) {
    // Objects get increasing ids, so new nodes nearly always go at the end.
    auto it = nodeAt(m_nodes, object.id());
    if (it == m_nodes.end() || it->first != object.id())
        it = m_nodes.emplace(it, object.id(), std::make_unique<PhysicsNode>(*m_dynamics, object));
    return *it->second;
}

PhysicsNode* PhysicsWorld::findNode(std::uint64_t objectId) const {
    auto it = nodeAt(m_nodes, objectId);
    return it == m_nodes.end() || it->first != objectId ? nullptr : it->second.get();
}

void PhysicsWorld::eraseNode(std::uint64_t objectId) {
    auto it = nodeAt(m_nodes, objectId);
    if (it != m_nodes.end() && it->first == objectId) m_nodes.erase(it);
}

void PhysicsWorld::addCollider(BoxCollider& c) {
    if (c.m_physics || !c.isActiveAndEnabled()) return;
    c.m_physics = this;
    c.m_serial = m_nextSerial++;
    c.m_objectId = c.object().id();
    m_colliders[c.m_serial] = {&c, c.m_objectId};
    nodeFor(c.object()).addCollider(c);
    insertId(m_changed, c.m_objectId);
}

void PhysicsWorld::removeCollider(BoxCollider& c) {
    if (c.m_physics != this) return;
    c.m_physics = nullptr;
    m_colliders.erase(c.m_serial);
    if (PhysicsNode* node = findNode(c.m_objectId)) {
        node->removeCollider(c);
        shrink(c.m_objectId);
    }
}

void PhysicsWorld::componentChanged(PhysicsComponent& c) {
    if (c.m_physics == this) insertId(m_changed, c.m_objectId);
}

void PhysicsWorld::addBody(RigidBody& b) {
    if (b.m_physics || !b.isActiveAndEnabled()) return;
    PhysicsNode& node = nodeFor(b.object());
    if (node.body()) {
        b.world().log().warning("physics: '" + b.object().name() +
                                "' already has a RigidBody; the extra one is ignored");
        return;
    }
    b.m_physics = this;
    b.m_objectId = b.object().id();
    node.setBody(&b);
    ++m_bodyCount;
    insertId(m_changed, b.m_objectId);
}

void PhysicsWorld::removeBody(RigidBody& b) {
    if (b.m_physics != this) return;
    b.m_physics = nullptr;
    --m_bodyCount;
    if (PhysicsNode* node = findNode(b.m_objectId)) {
        node->setBody(nullptr);
        shrink(b.m_objectId);
    }
}

void PhysicsWorld::shrink(std::uint64_t objectId) {
    PhysicsNode* node = findNode(objectId);
    if (!node) return;
    // The departed component may be freed before the next step, so nothing may point at it.
    node->clear();
    if (node->empty()) {
        eraseNode(objectId);
        eraseId(m_changed, objectId);
    } else {
        insertId(m_changed, objectId);
    }
}

void PhysicsWorld::objectRemoved(World&, SceneObject& object) {
    PhysicsNode* node = findNode(object.id());
    if (!node) return;
    for (BoxCollider* c : node->colliders()) {
        c->m_physics = nullptr;
        m_colliders.erase(c->m_serial);
    }
    if (RigidBody* b = node->body()) {
        b->m_physics = nullptr;
        --m_bodyCount;
    }
    eraseNode(object.id());
    eraseId(m_changed, object.id());
}

// Components that were in the world before this system was added never found it; they join now.
void PhysicsWorld::adoptExisting(World& world) {
    m_adopted = true;
    for (BoxCollider* c : world.findComponents<BoxCollider>()) addCollider(*c);
    for (RigidBody* b : world.findComponents<RigidBody>()) addBody(*b);
}

// ---- The step.

void PhysicsWorld::physicsStep(World& world, float stepSeconds) {
    if (!(stepSeconds > 0.0f) || !std::isfinite(stepSeconds)) {
        if (!m_badStepLogged)
            world.log().warning("physics: ignoring a step of " + std::to_string(stepSeconds) +
                                " s; steps must be positive");
        m_badStepLogged = true;
        return;
    }
    if (!m_adopted) adoptExisting(world);
    rebuildChanged();
    for (auto& [id, node] : m_nodes) node->prepareStep();
    wakeBodiesOnMovedColliders();

    m_dynamics->stepSimulation(stepSeconds, 0);  // exactly one step of stepSeconds

    m_moved.clear();
    for (auto& [id, node] : m_nodes)
        if (node->finishStep()) m_moved.push_back(node.get());
    followMovedBodies(m_moved);
    collectTriggerOverlaps();
    deliver(m_triggers.finishStep());
}

void PhysicsWorld::restart() {
    for (auto& [id, node] : m_nodes) node->clear();
    m_broadphase->resetPool(m_dispatcher.get());
    m_solver->reset();
    for (auto& [id, node] : m_nodes) node->build();
    m_changed.clear();
}

void PhysicsWorld::rebuildChanged() {
    for (std::size_t i = 0; i < m_changed.size(); ++i)
        if (PhysicsNode* node = findNode(m_changed[i])) node->build();
    m_changed.clear();
}

// Bodies asleep on a collider that code just moved must notice, even when the collider moved
// away from them. Their contact manifolds are still there from before they fell asleep.
void PhysicsWorld::wakeBodiesOnMovedColliders() {
    // Colliders without a body are kept asleep except in a step in which they moved.
    auto movedCollider = [](const btCollisionObject* o) {
        return !btRigidBody::upcast(o) && o->isKinematicObject() && o->isActive();
    };
    const int count = m_dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        const btPersistentManifold* m = m_dispatcher->getManifoldByIndexInternal(i);
        if (movedCollider(m->getBody0())) m->getBody1()->activate();
        if (movedCollider(m->getBody1())) m->getBody0()->activate();
    }
}

// Colliders on a moved body's object and on its descendants follow it before triggers are tested.
void PhysicsWorld::followMovedBodies(const std::vector<PhysicsNode*>& moved) {
    for (PhysicsNode* body : moved) {
        body->object().visit([&](const SceneObject& o) {
            if (PhysicsNode* node = findNode(o.id())) node->follow();
        });
    }
}

// Every update of a collision object's bounds adds its new broadphase pairs at once, so the pair
// cache already holds every pair whose bounds overlap now (and perhaps a few stale ones); the
// exact box test decides.
void PhysicsWorld::collectTriggerOverlaps() {
    btOverlappingPairCache* cache = m_broadphase->getOverlappingPairCache();
    const int count = cache->getNumOverlappingPairs();
    const btBroadphasePair* pairs = cache->getOverlappingPairArrayPtr();
    for (int i = 0; i < count; ++i) {
        const auto* a = static_cast<const btCollisionObject*>(pairs[i].m_pProxy0->m_clientObject);
        const auto* b = static_cast<const btCollisionObject*>(pairs[i].m_pProxy1->m_clientObject);
        const auto* la = static_cast<const PhysicsLink*>(a->getUserPointer());
        const auto* lb = static_cast<const PhysicsLink*>(b->getUserPointer());
        if (!la || !lb || (!la->trigger && !lb->trigger)) continue;
        if (!la->node->body() && !lb->node->body()) continue;
        if (related(la->node->object(), lb->node->object())) continue;
        collectBoxOverlaps(*la, *lb);
    }
}

void PhysicsWorld::collectBoxOverlaps(const PhysicsLink& a, const PhysicsLink& b) {
    const std::uint64_t idA = a.node->object().id();
    const std::uint64_t idB = b.node->object().id();
    for (const PhysicsLink::Box& boxA : a.boxes) {
        const OrientedBox worldA = a.worldBox(boxA);
        for (const PhysicsLink::Box& boxB : b.boxes)
            if (worldA.overlaps(b.worldBox(boxB))) m_triggers.add({idA, boxA.serial}, {idB, boxB.serial});
    }
}

SceneObject* PhysicsWorld::liveObject(std::uint64_t colliderSerial) const {
    auto it = m_colliders.find(colliderSerial);
    if (it == m_colliders.end()) return nullptr;
    const BoxCollider& c = *it->second.collider;
    SceneObject& o = c.object();
    return c.enabled() && o.activeInHierarchy() ? &o : nullptr;
}

// Handlers may remove objects or disable colliders: both sides are looked up again before each
// call, so an overlap whose collider left in the meantime is skipped and never touched.
void PhysicsWorld::deliver(const std::vector<TriggerTracker::Contact>& began) {
    for (const TriggerTracker::Contact& c : began) {
        SceneObject* a = liveObject(c.first.collider);
        SceneObject* b = liveObject(c.second.collider);
        if (!a || !b) continue;
        a->deliverTriggerEnter(*b);
        a = liveObject(c.first.collider);
        b = liveObject(c.second.collider);
        if (!a || !b) continue;
        b->deliverTriggerEnter(*a);
    }
}

} // namespace engine
