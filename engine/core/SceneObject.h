#pragma once
// A scene object: name, tag, active flags, a place in the hierarchy, a transform and components.
//
// Coordinates: y up, z forward, x right; a positive rotation about y turns +z towards +x, that
// is clockwise seen from above. Rotations are unit quaternions; turns by angles are in degrees.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/ObjectRef.h"

namespace engine {

class World;

class SceneObject {
public:
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;
    ~SceneObject();

    World& world() const { return *m_world; }
    std::uint64_t id() const { return m_id; }

    const std::string& name() const { return m_name; }
    void setName(std::string name) { m_name = std::move(name); }
    const std::string& tag() const { return m_tag; }
    void setTag(std::string tag) { m_tag = std::move(tag); }
    bool hasTag(std::string_view tag) const { return m_tag == tag; }

    // Own flag, and the effective one (own flag of this object and every ancestor).
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy && !m_removed; }
    void setActive(bool active);
    bool removed() const { return m_removed; }

    // Hierarchy. Children keep the order in which they were attached.
    SceneObject* parent() const { return m_parent; }
    const std::vector<SceneObject*>& children() const { return m_children; }
    // Attaches to a new parent (nullptr: a root). keepWorldPose keeps the world position and
    // rotation; otherwise the local ones are kept.
    void setParent(SceneObject* parent, bool keepWorldPose = true);
    bool isDescendantOf(const SceneObject& ancestor) const;
    // Survives scene loads (roots only; a child is kept with its root).
    void keepAcrossLoads() { m_keep = true; }
    bool keptAcrossLoads() const { return m_keep; }

    // Transform, local to the parent.
    const glm::vec3& localPosition() const { return m_localPosition; }
    void setLocalPosition(const glm::vec3& p) { m_localPosition = p; touch(); }
    const glm::quat& localRotation() const { return m_localRotation; }
    void setLocalRotation(const glm::quat& r) { m_localRotation = glm::normalize(r); touch(); }
    const glm::vec3& localScale() const { return m_localScale; }
    void setLocalScale(const glm::vec3& s) { m_localScale = s; touch(); }
    // Local rotation from Euler angles in degrees (applied z, then x, then y).
    void setLocalEuler(const glm::vec3& degrees);

    // World space.
    glm::vec3 position() const;
    void setPosition(const glm::vec3& p);
    glm::quat rotation() const;
    void setRotation(const glm::quat& r);
    glm::mat4 worldMatrix() const;
    glm::vec3 forward() const { return rotation() * glm::vec3(0, 0, 1); }
    glm::vec3 up() const { return rotation() * glm::vec3(0, 1, 0); }
    glm::vec3 right() const { return rotation() * glm::vec3(1, 0, 0); }
    // Turns about one of its own axes by an angle in degrees.
    void turn(const glm::vec3& ownAxis, float degrees);
    // Turns so that forward points at the target, with up as close to the world up as it can be.
    void lookAt(const glm::vec3& target, const glm::vec3& worldUp = {0, 1, 0});
    // Changes (grows) on every transform change of this object (not of its ancestors).
    std::uint64_t transformVersion() const { return m_transformVersion; }
    // Names the object's world pose (position, rotation, scale): it changes whenever this object
    // or one above it moves, reparenting included, and never comes back to an earlier value. The
    // same stamp, the same pose, to the bit.
    std::uint64_t poseStamp() const;

    // Components. addComponent constructs the component in place and runs the lifecycle.
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    template <class T>
    T* getComponent() const {
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : m_components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    // Components of this object and its descendants in hierarchy pre-order; inactive objects
    // (and everything under them) are skipped unless includeInactive.
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit([&](const SceneObject& o) {
            for (auto& c : o.m_components)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }, includeInactive);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return m_components; }

    // Calls f on this object and its descendants in pre-order (active ones only unless asked).
    template <class F>
    void visit(F&& f, bool includeInactive = false) const {
        if (m_removed || (!includeInactive && !activeInHierarchy())) return;
        f(*this);
        for (auto* ch : m_children) ch->visit(f, includeInactive);
    }

    // Sends a named message to every component of this object and of its active descendants;
    // components without a handler for it are skipped. Returns how many handled it.
    int sendMessage(std::string_view message);
    // Delivers a trigger contact to this object's active, enabled components.
    void deliverTriggerEnter(SceneObject& other);

private:
    friend class World;
    SceneObject(World& world, std::uint64_t id, std::string name);
    void attach(std::unique_ptr<Component> c);
    // Any transform change anywhere ends the epoch in which cached world transforms were
    // confirmed; each is then confirmed again, or worked out again if it rests on a change.
    void touch() {
        m_transformVersion = ++s_stampClock;
        ++s_transformEpoch;
    }
    void refreshActive(bool parentActive);
    glm::mat4 parentMatrix() const;

    friend class ObjectRef;
    World* m_world;
    std::uint64_t m_id;
    std::shared_ptr<SceneObject*> m_anchor; // cleared at removal and destruction; ObjectRefs share it
    std::string m_name;
    std::string m_tag = "Untagged";
    bool m_activeSelf = true;
    bool m_activeInHierarchy = true;
    bool m_removed = false;
    bool m_keep = false;
    SceneObject* m_parent = nullptr;
    std::vector<SceneObject*> m_children;
    glm::vec3 m_localPosition{0.0f};
    glm::quat m_localRotation{1, 0, 0, 0};
    glm::vec3 m_localScale{1.0f};
    // The world matrix and rotation as last worked out. Each is valid while the epoch is the
    // one it was confirmed in, and after that while it was worked out from this transform
    // version under the same parent's same result. Versions and results' stamps come from one
    // clock, so no two are alike: a stamp names what it was worked out from exactly.
    inline static std::uint64_t s_transformEpoch = 1;
    inline static std::uint64_t s_stampClock = 0;
    std::uint64_t m_transformVersion = ++s_stampClock;
    struct Cached {
        std::uint64_t epoch = 0;            // confirmed in this epoch
        std::uint64_t stamp = 0;            // this result's
        std::uint64_t fromVersion = 0;      // worked out from: this object's transform version,
        const SceneObject* fromParent = nullptr;  // under this parent,
        std::uint64_t fromParentStamp = 0;        // whose result had this stamp
        // Whether it rests on what is there now; if not, the caller works it out and calls made().
        bool holds(std::uint64_t version, const SceneObject* parent, std::uint64_t parentStamp) const {
            return stamp != 0 && fromVersion == version && fromParent == parent && fromParentStamp == parentStamp;
        }
        void made(std::uint64_t version, const SceneObject* parent, std::uint64_t parentStamp) {
            stamp = ++s_stampClock;
            fromVersion = version;
            fromParent = parent;
            fromParentStamp = parentStamp;
        }
    };
    mutable Cached m_matrixCache, m_rotationCache;
    mutable glm::mat4 m_matrix{1.0f};
    mutable glm::quat m_rotation{1, 0, 0, 0};
    std::vector<std::unique_ptr<Component>> m_components;
};

inline ObjectRef::ObjectRef(SceneObject* o) {
    if (o && !o->removed()) m_anchor = o->m_anchor;
}

template <class T>
Ref<T>::Ref(T* c) : m_object(c ? &c->object() : nullptr), m_component(c) {}

// Euler angles in degrees (applied z, then x, then y) to a rotation.
glm::quat eulerDegrees(const glm::vec3& degrees);

} // namespace engine
