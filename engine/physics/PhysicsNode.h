#pragma once
// The simulation side of one scene object: its rigid body, whose shape is made of the object's
// solid colliders, and one collision object for every other collider (all colliders of an
// object without a body, and the triggers of one with a body).
#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/physics/OrientedBox.h"

namespace engine {

class BoxCollider;
class PhysicsNode;
class RigidBody;
class SceneObject;

// Stored in the user pointer of every collision object this module creates.
struct PhysicsLink {
    // One collider's box in the collision object's frame.
    struct Box {
        std::uint64_t serial = 0;  // the collider's registration serial
        btVector3 offset{0, 0, 0};
        btVector3 halfSize{0, 0, 0};
    };
    PhysicsNode* node = nullptr;
    btCollisionObject* object = nullptr;
    RigidBody* body = nullptr;        // set when the collision object is the object's rigid body
    BoxCollider* collider = nullptr;  // set when it is one collider's own collision object
    bool trigger = false;
    std::vector<Box> boxes;

    // The box where it is now, in world space.
    OrientedBox worldBox(const Box& box) const;
};

class PhysicsNode {
public:
    // The collision group of the triggers of objects without a body, and the groups they pair
    // with (a body's solids, a body's triggers); never each other.
    static int freeTriggerGroup();
    static int freeTriggerMask();

    // Nothing is simulated until the first build.
    PhysicsNode(btDiscreteDynamicsWorld& world, SceneObject& object);
    // Takes its collision objects out of the simulation.
    ~PhysicsNode();
    PhysicsNode(const PhysicsNode&) = delete;
    PhysicsNode& operator=(const PhysicsNode&) = delete;

    SceneObject& object() const { return m_object; }
    // The components it is made from; changes take effect at the next build.
    RigidBody* body() const { return m_body; }
    void setBody(RigidBody* body) { m_body = body; }
    void addCollider(BoxCollider& collider);
    void removeCollider(BoxCollider& collider);
    const std::vector<BoxCollider*>& colliders() const { return m_colliders; }
    bool empty() const { return !m_body && m_colliders.empty(); }

    // (Re)creates the collision objects from the components and the object's pose.
    void build();
    // Takes every collision object out of the simulation and frees it.
    void clear();

    // Before a step: rebuilds if the world scale changed, pushes poses moved by code and
    // velocities set by code.
    void prepareStep();
    // After a step: reads velocities back and writes a dynamic body's pose to the object.
    // True when the object was moved.
    bool finishStep();
    // Moves everything that follows the object (colliders, a kinematic body) to its pose.
    void follow();

private:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1, 0, 0, 0};
        glm::vec3 scale{1.0f};
    };
    // A collider with its own collision object.
    struct Proxy {
        std::unique_ptr<btBoxShape> shape;
        std::unique_ptr<btCollisionObject> object;
        PhysicsLink link;
        glm::vec3 offset{0.0f};  // of the box centre from the object's origin, scaled, in object axes
        bool woken = false;      // made active for this step because it moved
    };

    // The object's world pose; false (logged once) while any of it is not a number.
    bool readPose(Pose& pose);
    // The rigid body, its shape made of the solid colliders (none: a point that touches nothing).
    void buildBody(const Pose& pose, const std::vector<BoxCollider*>& solids);
    // A collision object for one collider.
    void buildProxy(const Pose& pose, BoxCollider& collider);
    // Moves the colliders' own collision objects and a kinematic body to the pose; solid
    // colliders that moved are woken for the coming step when asked.
    void place(const Pose& pose, bool wakeSolids);
    // Wakes the bodies that share a contact with the object (a collider about to be moved by code).
    void wakeTouching(const btCollisionObject& object);
    bool isDynamic() const { return m_rigid && !m_builtKinematic; }

    btDiscreteDynamicsWorld& m_world;
    SceneObject& m_object;
    RigidBody* m_body = nullptr;
    std::vector<BoxCollider*> m_colliders;

    std::unique_ptr<btCollisionShape> m_bodyShape;
    std::vector<std::unique_ptr<btBoxShape>> m_bodyBoxes;
    std::unique_ptr<btRigidBody> m_rigid;
    PhysicsLink m_bodyLink;
    std::vector<std::unique_ptr<Proxy>> m_proxies;
    bool m_built = false;
    bool m_builtKinematic = false;
    glm::vec3 m_builtScale{1.0f};
    btTransform m_syncedTransform;      // a dynamic body's pose as last exchanged with the object
    std::uint64_t m_syncedVersion = 0;  // the object's transform version at that time
    // The object's pose stamp when its collision objects were last placed (0: not since the
    // build). While it holds, placing them again would change nothing.
    std::uint64_t m_placedStamp = 0;
    bool m_badPoseLogged = false;
};

} // namespace engine
