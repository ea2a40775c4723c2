/*
 * Mirrors one scene object in Bullet: its solid colliders become the compound shape of one rigid
 * body if it has a RigidBody, and its other colliders become separate collision objects (proxies).
 * Before a step, prepareStep() builds what is missing and carries poses and velocities set by code
 * into Bullet; after it, finishStep() writes the simulated velocity and pose back to the component
 * and the object. follow() moves the proxies and a kinematic body outside that cycle. A pose
 * stamp, a transform version and the last synced transform tell moves made by code from those made
 * by the simulation, so they must be updated together with the poses they describe.
 */
#include "engine/physics/PhysicsNode.h"

#include <algorithm>
#include <cmath>
#include <sstream>
#include <string>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/FloorSeams.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using bullet::toBt;
using bullet::toGlm;

namespace {

// Collision groups. Pairs that can neither collide nor report a trigger contact never enter the
// broadphase: static and kinematic solids never meet each other, and the colliders of two
// objects without a rigid body never meet.
constexpr int kDynamic = 1;       // a dynamic body's solid colliders
constexpr int kKinematic = 2;     // a kinematic body's solid colliders
constexpr int kStatic = 4;        // a solid collider on an object without a body
constexpr int kBodyTrigger = 8;   // a trigger on an object with a body
constexpr int kFreeTrigger = 16;  // a trigger on an object without a body
constexpr int kAll = kDynamic | kKinematic | kStatic | kBodyTrigger | kFreeTrigger;

// Bullet's usual filter wants each side's group in the other's mask, so the table has to stay
// symmetric. For example, kStatic (4) is not in kFreeTrigger's mask (1 + 2 + 8 = 11), nor is 16 in
// kStatic's (1 + 8 = 9). Group 0, used for a body without solids, gets mask 0 and pairs with
// nothing.
int maskFor(int group) {
    switch (group) {
    case kDynamic: return kAll;
    case kKinematic: return kDynamic | kBodyTrigger | kFreeTrigger;
    case kStatic: return kDynamic | kBodyTrigger;
    case kBodyTrigger: return kAll;
    case kFreeTrigger: return kDynamic | kKinematic | kBodyTrigger;
    default: return 0;
    }
}

// Boxes thinner than this are thickened to it, so a flat collider still has a volume.
constexpr float kMinHalfSize = 1e-4f;
// Radius of the shape that stands in for a body without solid colliders (it touches nothing).
constexpr float kPointRadius = 0.05f;

bool finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

std::string text(const glm::vec3& v) {
    std::ostringstream s;
    s << '(' << v.x << ", " << v.y << ", " << v.z << ')';
    return s.str();
}

std::string describe(const SceneObject& o) { return "'" + o.name() + "' (id " + std::to_string(o.id()) + ")"; }

// The lossy world scale: the product of the local scales up the hierarchy.
glm::vec3 worldScale(const SceneObject& o) {
    // Scales are multiplied per axis and the rotations between the levels are ignored, so the
    // result stays a plain vector that a box can take.
    glm::vec3 s = o.localScale();
    for (const SceneObject* p = o.parent(); p; p = p->parent()) s *= p->localScale();
    return s;
}

// The collider's size, cleaned of values a box cannot have (logged).
glm::vec3 usableSize(const BoxCollider& c, Log& log) {
    // The finite test comes first because a NaN compares false with 0 and would slip through the
    // sign test. One bad component replaces the whole size.
    const glm::vec3 size = c.size();
    if (!finite(size)) {
        log.warning("physics: BoxCollider on " + describe(c.object()) + " has a size that is not a number " +
                    text(size) + "; using (1, 1, 1)");
        return glm::vec3(1.0f);
    }
    if (size.x < 0 || size.y < 0 || size.z < 0) {
        log.warning("physics: BoxCollider on " + describe(c.object()) + " has a negative size " + text(size) +
                    "; using its absolute value");
        return glm::abs(size);
    }
    return size;
}

glm::vec3 usableCentre(const BoxCollider& c, Log& log) {
    if (finite(c.centre())) return c.centre();
    log.warning("physics: BoxCollider on " + describe(c.object()) + " has a centre that is not a number " +
                text(c.centre()) + "; using (0, 0, 0)");
    return glm::vec3(0.0f);
}

// The absolute value lets mirrored (negative) scales through: size (2, 0, 1) with scale (1, 1, -3)
// gives half sizes (1, 0.0001, 1.5).
btVector3 halfSizeOf(const glm::vec3& size, const glm::vec3& scale) {
    const glm::vec3 h = glm::max(glm::abs(size * scale) * 0.5f, glm::vec3(kMinHalfSize));
    return toBt(h);
}

} // namespace

// The axes are the unit columns of the rotation; scale is already contained in the box's half size
// and, for a body's boxes, in the offset.
OrientedBox PhysicsLink::worldBox(const Box& box) const {
    const btTransform& t = object->getWorldTransform();
    OrientedBox o;
    o.centre = toGlm(t * box.offset);
    for (int i = 0; i < 3; ++i) o.axes[i] = toGlm(t.getBasis().getColumn(i));
    o.halfSize = toGlm(box.halfSize);
    return o;
}

// These must equal what buildProxy() passes for a trigger without a body, since ParkingBroadphase
// recognises the proxies it may park by exactly this pair. The mask leaves out the group itself,
// as parking requires.
int PhysicsNode::freeTriggerGroup() { return kFreeTrigger; }
int PhysicsNode::freeTriggerMask() { return maskFor(kFreeTrigger); }

PhysicsNode::PhysicsNode(btDiscreteDynamicsWorld& world, SceneObject& object) : m_world(world), m_object(object) {}

// Removal goes through m_world, so the world has to outlive the node.
PhysicsNode::~PhysicsNode() { clear(); }

// Changes only the list, and adding a collider twice has no effect; the Bullet objects follow at
// the next build().
void PhysicsNode::addCollider(BoxCollider& collider) {
    if (std::find(m_colliders.begin(), m_colliders.end(), &collider) == m_colliders.end())
        m_colliders.push_back(&collider);
}

// A proxy already built keeps its link to the collider until clear() destroys it.
void PhysicsNode::removeCollider(BoxCollider& collider) {
    m_colliders.erase(std::remove(m_colliders.begin(), m_colliders.end(), &collider), m_colliders.end());
}

// Returns false if any part is NaN or infinite; the pose is filled in even then and must not be
// used. The warning appears once per run of bad poses, because a good one resets the flag.
bool PhysicsNode::readPose(Pose& pose) {
    pose.position = m_object.position();
    pose.rotation = m_object.rotation();
    pose.scale = worldScale(m_object);
    const glm::quat& q = pose.rotation;
    if (finite(pose.position) && finite(pose.scale) && std::isfinite(q.w) && std::isfinite(q.x) &&
        std::isfinite(q.y) && std::isfinite(q.z)) {
        m_badPoseLogged = false;
        return true;
    }
    if (!m_badPoseLogged)
        m_object.world().log().warning("physics: " + describe(m_object) +
                                       " has a position, rotation or scale that is not a number; it stays "
                                       "where it was in the simulation until that is fixed");
    m_badPoseLogged = true;
    return false;
}

// Starts from nothing each time. With an unusable pose the node stays out of the world and m_built
// stays false, so prepareStep() tries again at the next step.
void PhysicsNode::build() {
    clear();
    Pose pose;
    if (!readPose(pose)) return;
    std::vector<BoxCollider*> solids;
    // Only a body's solids go into its compound; triggers, and the solids of an object without a
    // body, get a proxy each.
    for (BoxCollider* c : m_colliders) {
        if (m_body && !c->isTrigger())
            solids.push_back(c);
        else
            buildProxy(pose, *c);
    }
    if (m_body) buildBody(pose, solids);
    m_builtScale = pose.scale;
    m_built = true;
}

void PhysicsNode::buildBody(const Pose& pose, const std::vector<BoxCollider*>& solids) {
    Log& log = m_object.world().log();
    m_builtKinematic = m_body->isKinematic();
    m_bodyLink = PhysicsLink{};
    m_bodyLink.node = this;
    m_bodyLink.body = m_body;

    if (solids.empty()) {
        m_bodyShape = std::make_unique<btSphereShape>(kPointRadius);
    } else {
        // The compound holds bare pointers to its child shapes, so m_bodyBoxes owns them and must
        // outlive it.
        auto compound = std::make_unique<btCompoundShape>(false, static_cast<int>(solids.size()));
        for (BoxCollider* c : solids) {
            PhysicsLink::Box box;
            box.serial = c->m_serial;
            // The offset is in the body's frame with the scale applied: centre (0, 1, 0) at scale
            // 2 gives (0, 2, 0). The body's origin, and with it Bullet's centre of mass, stays at
            // the object's position wherever the boxes lie.
            box.offset = toBt(usableCentre(*c, log) * pose.scale);
            box.halfSize = halfSizeOf(usableSize(*c, log), pose.scale);
            m_bodyBoxes.push_back(std::make_unique<btBoxShape>(box.halfSize));
            compound->addChildShape(btTransform(btQuaternion::getIdentity(), box.offset), m_bodyBoxes.back().get());
            m_bodyLink.boxes.push_back(box);
        }
        m_bodyShape = std::move(compound);
    }

    float mass = m_body->mass();
    // Negating the comparison also catches NaN. A kinematic body is built with mass 0 whatever
    // this value is, hence no warning for it.
    if (!(mass > 0) || !std::isfinite(mass)) {
        if (!m_builtKinematic)
            log.warning("physics: RigidBody on " + describe(m_object) + " has mass " + std::to_string(mass) +
                        ", which is not positive; using 1");
        mass = 1.0f;
    }
    btVector3 inertia(0, 0, 0);
    if (!m_builtKinematic) m_bodyShape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(m_builtKinematic ? 0.0f : mass, nullptr, m_bodyShape.get(), inertia);
    info.m_startWorldTransform = toBt(pose.position, pose.rotation);
    m_rigid = std::make_unique<btRigidBody>(info);
    m_bodyLink.object = m_rigid.get();
    m_rigid->setUserPointer(&m_bodyLink);

    int flags = m_rigid->getCollisionFlags();
    if (m_builtKinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    if (solids.empty()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    m_rigid->setCollisionFlags(flags);
    // Has to be set before addRigidBody(), which otherwise gives a dynamic body the world's
    // gravity.
    if (!m_body->useGravity()) m_rigid->setFlags(m_rigid->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (m_builtKinematic) {
        // Bullet derives velocities only for kinematic bodies that are not asleep, so this one
        // must never fall asleep.
        m_rigid->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        // The component holds the velocity last read back or set by code, so a rebuild does not
        // stop a moving body.
        m_rigid->setLinearVelocity(toBt(m_body->m_velocity));
        m_rigid->setAngularVelocity(toBt(m_body->m_angularVelocity));
    }
    m_body->m_velocityPending = false;

    const int group = solids.empty() ? 0 : (m_builtKinematic ? kKinematic : kDynamic);
    m_world.addRigidBody(m_rigid.get(), group, maskFor(group));
    m_syncedTransform = m_rigid->getWorldTransform();
    m_syncedVersion = m_object.transformVersion();
}

void PhysicsNode::buildProxy(const Pose& pose, BoxCollider& collider) {
    Log& log = m_object.world().log();
    auto p = std::make_unique<Proxy>();
    p->offset = usableCentre(collider, log) * pose.scale;
    PhysicsLink::Box box;
    box.serial = collider.m_serial;
    box.halfSize = halfSizeOf(usableSize(collider, log), pose.scale);
    p->shape = std::make_unique<btBoxShape>(box.halfSize);
    p->object = std::make_unique<btCollisionObject>();
    p->object->setCollisionShape(p->shape.get());
    // The object sits at the box's centre, so the offset turns with the pose: (2, 0, 0) under a
    // quarter turn about z is added as (0, 2, 0). place() repeats this formula with the stored
    // offset.
    p->object->setWorldTransform(toBt(pose.position + pose.rotation * p->offset, pose.rotation));

    p->link.node = this;
    p->link.object = p->object.get();
    p->link.collider = &collider;
    p->link.trigger = collider.isTrigger();
    p->link.boxes.push_back(box);
    // The link lives in the heap-allocated Proxy, so this pointer stays valid when the unique_ptr
    // moves into m_proxies.
    p->object->setUserPointer(&p->link);

    // Moved by code only. Kept asleep so the simulation neither refreshes its bounds every step
    // nor tests it against sleeping bodies; it is woken for the steps in which it moves.
    int flags = btCollisionObject::CF_KINEMATIC_OBJECT;
    if (collider.isTrigger()) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    p->object->setCollisionFlags(flags);
    if (!collider.isTrigger()) bullet::markFloor(*p->object);
    p->object->forceActivationState(ISLAND_SLEEPING);

    // A solid gets here only when there is no body, since build() sends a body's solids to
    // buildBody().
    int group = kStatic;
    if (collider.isTrigger()) group = m_body ? kBodyTrigger : kFreeTrigger;
    m_world.addCollisionObject(p->object.get(), group, maskFor(group));
    m_proxies.push_back(std::move(p));
}

void PhysicsNode::clear() {
    m_placedStamp = 0;
    // Objects leave the world before they are destroyed, and shapes go after the objects that use
    // them.
    if (m_rigid) m_world.removeRigidBody(m_rigid.get());
    for (auto& p : m_proxies) m_world.removeCollisionObject(p->object.get());
    m_proxies.clear();
    m_rigid.reset();
    m_bodyShape.reset();
    m_bodyBoxes.clear();
    m_bodyLink = PhysicsLink{};
    m_built = false;
}

void PhysicsNode::prepareStep() {
    if (!m_built) {
        build();
        return;
    }
    // Most colliders (the arena's) have not moved since they were last placed: then only a
    // velocity set by code is left to pass on.
    const std::uint64_t stamp = m_object.poseStamp();
    if (stamp == m_placedStamp) {
        if (!m_body) return;
        if (isDynamic() && m_body->m_velocityPending) {
            m_rigid->setLinearVelocity(toBt(m_body->m_velocity));
            m_rigid->setAngularVelocity(toBt(m_body->m_angularVelocity));
            // A sleeping body is not integrated, so without waking it the new velocity would have
            // no effect.
            m_rigid->activate(true);
        }
        // For a kinematic body the request is dropped: its velocity comes from its moves, and
        // finishStep() overwrites the component's value with that.
        m_body->m_velocityPending = false;
        return;
    }
    Pose pose;
    // Returning before the stamp is stored makes the next step try again. A pending velocity stays
    // pending, and finishStep() leaves it alone.
    if (!readPose(pose)) return;
    // The scale is baked into shapes, offsets and inertia, so a new one needs new objects.
    if (pose.scale != m_builtScale) {
        build();
        return;
    }
    if (isDynamic()) {
        // finishStep() records the version after its own writes, so the simulation's moves do not
        // count as teleports here.
        if (m_object.transformVersion() != m_syncedVersion) {
            // Moved by code since the last step: teleport, keeping the velocity.
            const btTransform t = toBt(pose.position, pose.rotation);
            m_rigid->setWorldTransform(t);
            m_rigid->setInterpolationWorldTransform(t);
            m_rigid->activate(true);
            m_world.updateSingleAabb(m_rigid.get());
            m_syncedTransform = t;
            m_syncedVersion = m_object.transformVersion();
        }
        if (m_body->m_velocityPending) {
            m_rigid->setLinearVelocity(toBt(m_body->m_velocity));
            m_rigid->setAngularVelocity(toBt(m_body->m_angularVelocity));
            m_rigid->activate(true);
        }
    }
    if (m_body) m_body->m_velocityPending = false;
    place(pose, true);
    m_placedStamp = stamp;
}

// Returns true only when the simulation moved a dynamic body and the object was given its new
// pose.
bool PhysicsNode::finishStep() {
    for (auto& p : m_proxies)
        if (p->woken) {
            p->object->forceActivationState(ISLAND_SLEEPING);
            p->woken = false;
        }
    if (!m_rigid) return false;
    // A velocity set by code but not yet passed on must survive until prepareStep() hands it to
    // Bullet.
    if (!m_body->m_velocityPending) {
        m_body->m_velocity = toGlm(m_rigid->getLinearVelocity());
        m_body->m_angularVelocity = toGlm(m_rigid->getAngularVelocity());
    }
    if (m_builtKinematic) return false;
    const btTransform& t = m_rigid->getWorldTransform();
    // A body at rest leaves the object untouched, so its transform version does not change for
    // nothing.
    if (t == m_syncedTransform) return false;
    m_object.setPosition(toGlm(t.getOrigin()));
    m_object.setRotation(toGlm(t.getRotation()));
    m_syncedTransform = t;
    // Read after both setters; an earlier value would make the next prepareStep() take this write
    // for a teleport.
    m_syncedVersion = m_object.transformVersion();
    // Bullet computes bounds before it integrates the motion, so they are brought up to the final
    // pose here.
    m_world.updateSingleAabb(m_rigid.get());
    return true;
}

// Wakes no bodies and leaves a dynamic body where it is. Storing the stamp lets the next
// prepareStep() take its short path if nothing moves in between.
void PhysicsNode::follow() {
    Pose pose;
    if (!m_built || !readPose(pose)) return;
    place(pose, false);
    m_placedStamp = m_object.poseStamp();
}

// Searches every contact manifold in the world, so it costs more the more pairs there are. A
// manifold counts even without contact points. Unforced activate() does nothing to static or
// kinematic objects, so only dynamic bodies wake.
void PhysicsNode::wakeTouching(const btCollisionObject& object) {
    btDispatcher* dispatcher = m_world.getDispatcher();
    const int count = dispatcher->getNumManifolds();
    for (int i = 0; i < count; ++i) {
        btPersistentManifold* m = dispatcher->getManifoldByIndexInternal(i);
        if (m->getBody0() == &object) const_cast<btCollisionObject*>(m->getBody1())->activate();
        if (m->getBody1() == &object) const_cast<btCollisionObject*>(m->getBody0())->activate();
    }
}

void PhysicsNode::place(const Pose& pose, bool wakeSolids) {
    if (m_rigid && m_builtKinematic) {
        // The simulation derives the kinematic body's velocity from this move.
        const btTransform t = toBt(pose.position, pose.rotation);
        if (!(t == m_rigid->getWorldTransform())) {
            m_rigid->setWorldTransform(t);
            m_world.updateSingleAabb(m_rigid.get());
        }
    }
    for (auto& p : m_proxies) {
        const btTransform t = toBt(pose.position + pose.rotation * p->offset, pose.rotation);
        // An exact comparison suffices: an unchanged pose goes through the same arithmetic and
        // gives the same transform.
        if (t == p->object->getWorldTransform()) continue;
        // Bodies asleep against it are woken while their contact is still there: the broadphase
        // drops a pair as soon as the bounds part, and the contact with it.
        if (wakeSolids && !p->link.trigger) wakeTouching(*p->object);
        p->object->setWorldTransform(t);
        m_world.updateSingleAabb(p->object.get());
        if (wakeSolids && !p->link.trigger) {
            // Awake for this step, so that bodies asleep against it notice the move.
            p->object->forceActivationState(ACTIVE_TAG);
            // finishStep() uses this flag to put the proxy back to sleep.
            p->woken = true;
        }
    }
}

} // namespace engine
