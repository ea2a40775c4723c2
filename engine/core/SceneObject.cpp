/*
 * Keeps a tree of objects that store local transforms and work out world ones on demand. Setters
 * change the local value and call touch(), which ends the shared epoch; getters then go up through
 * the parents, reusing each cached result whose inputs still match. Active state runs the other
 * way, from parent to children, telling components of a change on the way. Handlers may change the
 * tree or the flags while they run, so the loops that call them go by index or over a copy.
 */
#include "engine/core/SceneObject.h"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include "engine/core/World.h"

namespace engine {

glm::quat eulerDegrees(const glm::vec3& d) {
    const glm::vec3 r = glm::radians(d);
    // The rightmost factor acts first. With (90, 90, 0) the x turn takes +z to -y and the y turn
    // leaves it there; in the other order +z would end at +x.
    return glm::angleAxis(r.y, glm::vec3(0, 1, 0)) * glm::angleAxis(r.x, glm::vec3(1, 0, 0)) *
           glm::angleAxis(r.z, glm::vec3(0, 0, 1));
}

SceneObject::SceneObject(World& world, std::uint64_t id, std::string name)
    : m_world(&world), m_id(id), m_anchor(std::make_shared<SceneObject*>(this)), m_name(std::move(name)) {}

SceneObject::~SceneObject() {
    *m_anchor = nullptr; // removal clears it already (the world's end removes every root): kept as a guard
}

void SceneObject::attach(std::unique_ptr<Component> c) {
    c->m_object = this;
    Component& ref = *c;
    // The component lives on the heap, so ref stays good after the move and when the list grows.
    // The world is told last, when the component already has its object and its place in the list.
    m_components.push_back(std::move(c));
    m_world->componentAttached(ref);
}

void SceneObject::setActive(bool active) {
    if (m_activeSelf == active || m_removed) return;
    m_activeSelf = active;
    // Under an inactive parent the effective flag stays false, so only the own flag changes and no
    // component is told.
    refreshActive(m_parent ? m_parent->activeInHierarchy() : true);
}

void SceneObject::refreshActive(bool parentActive) {
    const bool now = parentActive && m_activeSelf;
    if (now != m_activeInHierarchy) {
        m_activeInHierarchy = now;
        // Components are told in order; a handler may change flags further down, so read the
        // list by index.
        for (std::size_t i = 0; i < m_components.size(); ++i) {
            Component& c = *m_components[i];
            if (now) {
                if (!c.m_created)
                    m_world->runCreate(c);
                else if (c.m_enabled)
                    m_world->becameLive(c);
            } else {
                m_world->becameDead(c);
                c.stopAllRoutines();
            }
        }
    }
    // Passes on the member, not `now`, since a handler above may have changed it. A child whose
    // effective flag stays the same tells its components nothing.
    for (std::size_t i = 0; i < m_children.size(); ++i) m_children[i]->refreshActive(m_activeInHierarchy);
}

bool SceneObject::isDescendantOf(const SceneObject& ancestor) const {
    for (auto* p = m_parent; p; p = p->m_parent)
        if (p == &ancestor) return true;
    return false;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorldPose) {
    // Hanging an object under itself or its own descendant would close a loop, and the walks up
    // and down the tree would not end. isDescendantOf starts at the parent, so the object itself
    // needs its own test.
    if (parent == m_parent || parent == this || (parent && parent->isDescendantOf(*this))) return;
    // Read before the links change, as both depend on the old parent.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    if (m_parent)
        std::erase(m_parent->m_children, this);
    else
        std::erase(m_world->m_roots, this);
    m_parent = parent;
    if (parent)
        parent->m_children.push_back(this);
    else
        m_world->m_roots.push_back(this);
    ++m_world->m_hierarchyVersion;
    if (keepWorldPose) {
        setPosition(wp);
        setRotation(wr);
    }
    // Needed even when the local values are kept: without a new epoch, worldMatrix() and
    // rotation() here and below would return results from under the old parent.
    touch();
    refreshActive(parent ? parent->activeInHierarchy() : true);
}

void SceneObject::setLocalEuler(const glm::vec3& degrees) { setLocalRotation(eulerDegrees(degrees)); }

glm::mat4 SceneObject::parentMatrix() const { return m_parent ? m_parent->worldMatrix() : glm::mat4(1.0f); }

glm::mat4 SceneObject::worldMatrix() const {
    if (m_matrixCache.epoch == s_transformEpoch) return m_matrix;
    // Something moved since: this one is worked out again only if it or an ancestor did.
    std::uint64_t parentStamp = 0;
    if (m_parent) {
        // Called for its effect: it brings the parent's m_matrix and stamp up to date, and both
        // are read below.
        m_parent->worldMatrix();
        parentStamp = m_parent->m_matrixCache.stamp;
    }
    // Say this object has version 5 and was made from parent stamp 9. If an unrelated object
    // moves, both still match and the matrix is kept; if the parent moves, its matrix gets a new
    // stamp and this one is rebuilt.
    if (!m_matrixCache.holds(m_transformVersion, m_parent, parentStamp)) {
        const glm::mat4 local = glm::translate(glm::mat4(1.0f), m_localPosition) * glm::toMat4(m_localRotation) *
                                glm::scale(glm::mat4(1.0f), m_localScale);
        m_matrix = m_parent ? m_parent->m_matrix * local : local;
        m_matrixCache.made(m_transformVersion, m_parent, parentStamp);
    }
    m_matrixCache.epoch = s_transformEpoch;
    return m_matrix;
}

std::uint64_t SceneObject::poseStamp() const {
    // A root's pose is its own transform; a child's is its world matrix, named by the stamp of
    // the result it rests on (versions and stamps come from one clock).
    if (!m_parent) return m_transformVersion;
    worldMatrix();
    return m_matrixCache.stamp;
}

glm::vec3 SceneObject::position() const {
    if (!m_parent) return m_localPosition;
    return glm::vec3(m_parent->worldMatrix() * glm::vec4(m_localPosition, 1.0f));
}

void SceneObject::setPosition(const glm::vec3& p) {
    // Undoes the parent's matrix. Under an unrotated parent at x = 10 with scale 2, world x = 14
    // is stored as local x = 2.
    m_localPosition = m_parent ? glm::vec3(glm::inverse(m_parent->worldMatrix()) * glm::vec4(p, 1.0f)) : p;
    touch();
}

glm::quat SceneObject::rotation() const {
    if (!m_parent) return m_localRotation;
    if (m_rotationCache.epoch == s_transformEpoch) return m_rotation;
    // As worldMatrix; a root's rotation is its own, named by its transform version.
    const glm::quat parent = m_parent->rotation();
    // A root returns early from rotation() and never fills its rotation cache, so its transform
    // version stands in for the stamp.
    const std::uint64_t parentStamp =
        m_parent->m_parent ? m_parent->m_rotationCache.stamp : m_parent->m_transformVersion;
    if (!m_rotationCache.holds(m_transformVersion, m_parent, parentStamp)) {
        m_rotation = parent * m_localRotation;
        m_rotationCache.made(m_transformVersion, m_parent, parentStamp);
    }
    m_rotationCache.epoch = s_transformEpoch;
    return m_rotation;
}

void SceneObject::setRotation(const glm::quat& r) {
    // World is parent times local, so the parent's inverse goes on the left: a yaw of 120 under a
    // parent at 90 is stored as 30.
    m_localRotation = glm::normalize(m_parent ? glm::inverse(m_parent->rotation()) * r : r);
    touch();
}

void SceneObject::turn(const glm::vec3& ownAxis, float degrees) {
    if (glm::length(ownAxis) <= 0.0f) return;
    // Multiplying on the right turns about the object's own axis; on the left it would be the
    // parent's.
    setLocalRotation(m_localRotation * glm::angleAxis(glm::radians(degrees), glm::normalize(ownAxis)));
}

void SceneObject::lookAt(const glm::vec3& target, const glm::vec3& worldUp) {
    glm::vec3 dir = target - position();
    if (glm::length(dir) < 1e-6f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // With up and direction parallel, their cross product vanishes and gives no sideways axis, so
    // another up is used.
    if (glm::length(glm::cross(up, dir)) < 1e-6f) up = glm::vec3(0, 0, 1); // looking straight up/down
    setRotation(glm::quatLookAtLH(dir, up));
}

int SceneObject::sendMessage(std::string_view message) {
    if (m_removed || !activeInHierarchy()) return 0;
    int handled = 0;
    for (std::size_t i = 0; i < m_components.size(); ++i)
        if (m_components[i]->onMessage(message)) ++handled;
    // Handlers may re-parent children (a crash throws parts off): walk a copy of the list.
    const std::vector<SceneObject*> children = m_children;
    // A child that a handler has moved elsewhere since the copy is skipped.
    for (auto* ch : children)
        if (ch->m_parent == this) handled += ch->sendMessage(message);
    return handled;
}

void SceneObject::deliverTriggerEnter(SceneObject& other) {
    for (std::size_t i = 0; i < m_components.size(); ++i) {
        // Checked on every pass, because the handler just run may have removed either object.
        if (m_removed || other.m_removed) return;
        Component& c = *m_components[i];
        if (!c.isActiveAndEnabled()) continue;
        m_world->ensureStarted(c);
        // Starting the component may have switched it off, so it is asked again.
        if (!c.isActiveAndEnabled()) continue;
        m_world->guarded(c, "onTriggerEnter", [&] { c.onTriggerEnter(other); });
    }
}

} // namespace engine
