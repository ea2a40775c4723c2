#pragma once
// The base of every behaviour attached to a scene object.
//
// Lifecycle (see docs/ARCHITECTURE.md): onCreate when added to an active object (or when the
// object is first activated; during a scene build or a clone, after the whole tree is built);
// onStart once, before the first physics step, frame update or trigger contact, while active and
// enabled; then physicsStep / update / onTriggerEnter; onActivate / onDeactivate follow the
// object's active-in-hierarchy flag and the enabled flag; onResume when the application returns.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class World;

class Component {
public:
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *m_object; }
    World& world() const;

    bool enabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    // Enabled, and its object active in the hierarchy, and not removed.
    bool isActiveAndEnabled() const;
    bool started() const { return m_started; }

    // Starts a routine; its first step runs at once. It lives until it ends or this component's
    // object is removed.
    void startRoutine(Routine routine);
    void stopAllRoutines();

protected:
    Component() = default;

    virtual void onCreate() {}
    virtual void onStart() {}
    // Per-frame and per-physics-step work. A component that does not override them is dropped
    // from the world's update lists after the first call, so it costs nothing per frame.
    virtual void update() { m_noUpdate = true; }
    virtual void physicsStep() { m_noPhysicsStep = true; }
    // Another collider's overlap with a trigger began (either side may be the trigger).
    virtual void onTriggerEnter(SceneObject& /*other*/) {}
    virtual void onActivate() {}
    virtual void onDeactivate() {}
    virtual void onResume() {}
    // A named message sent to this object (or an ancestor); return true when handled.
    virtual bool onMessage(std::string_view /*name*/) { return false; }

private:
    friend class SceneObject;
    friend class World;
    friend class ComponentScheduler;

    SceneObject* m_object = nullptr;
    bool m_enabled = true;
    bool m_created = false;
    bool m_started = false;
    bool m_live = false;        // onActivate delivered and not yet matched by onDeactivate
    bool m_noUpdate = false;
    bool m_noPhysicsStep = false;
    // The scheduler's bookkeeping: creation order, and where it is on each phase's list.
    std::uint64_t m_order = 0;
    std::uint8_t m_phasePlace[2] = {0, 0};
    std::vector<std::shared_ptr<Routine>> m_routines;
};

} // namespace engine
