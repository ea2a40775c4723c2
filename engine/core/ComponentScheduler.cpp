#include "engine/core/ComponentScheduler.h"

#include <string>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

bool ComponentScheduler::closeBuild() {
    if (--m_buildDepth > 0) return false;
    // Creates may build more (nested builds): read by index.
    for (std::size_t i = 0; i < m_deferredCreates.size(); ++i) {
        Component* c = m_deferredCreates[i];
        if (c->m_object->activeInHierarchy()) create(*c);
    }
    m_deferredCreates.clear();
    return true;
}

void ComponentScheduler::attached(Component& c) {
    if (!c.m_object->activeInHierarchy()) return; // created when its object is first activated
    if (building())
        m_deferredCreates.push_back(&c);
    else
        create(c);
}

void ComponentScheduler::create(Component& c) {
    if (c.m_created || c.m_object->removed()) return;
    if (building()) {
        m_deferredCreates.push_back(&c);
        return;
    }
    c.m_created = true;
    // Only created components are visited by the frame: the many parts that stay inactive in a
    // scene (the models a car does not show) cost nothing.
    m_all.push_back(&c);
    m_updaters.push_back(&c);
    m_fixedSteppers.push_back(&c);
    guarded(c, "onCreate", [&] { c.onCreate(); });
    if (c.isActiveAndEnabled()) becameLive(c);
}

void ComponentScheduler::becameLive(Component& c) {
    if (!c.m_created || c.m_live || c.m_object->removed()) return;
    c.m_live = true;
    if (!c.m_started) m_pendingStarts.push_back(&c);
    guarded(c, "onActivate", [&] { c.onActivate(); });
}

void ComponentScheduler::becameDead(Component& c) {
    if (!c.m_live) return;
    c.m_live = false;
    guarded(c, "onDeactivate", [&] { c.onDeactivate(); });
}

void ComponentScheduler::ensureStarted(Component& c) {
    if (c.m_started || !c.isActiveAndEnabled()) return;
    c.m_started = true;
    guarded(c, "onStart", [&] { c.onStart(); });
}

void ComponentScheduler::runPendingStarts() {
    // Starts may add components (and so more pending starts): read by index.
    for (std::size_t i = 0; i < m_pendingStarts.size(); ++i) {
        Component* c = m_pendingStarts[i];
        if (!c->m_object->removed()) ensureStarted(*c);
    }
    // Those not started (inactive or disabled meanwhile) are queued again when they go live.
    m_pendingStarts.clear();
}

std::vector<Component*>* ComponentScheduler::listOf(FramePhase phase) {
    switch (phase) {
    case FramePhase::FixedSteps: return &m_fixedSteppers;
    case FramePhase::Update: return &m_updaters;
    default: return nullptr;
    }
}

void ComponentScheduler::run(FramePhase phase) {
    std::vector<Component*>* list = listOf(phase);
    if (!list) return;
    const bool fixed = phase == FramePhase::FixedSteps;
    const char* what = fixed ? "physicsStep" : "update";
    const std::size_t n = list->size();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = (*list)[i];
        if (!c || !c->isActiveAndEnabled()) continue;
        ensureStarted(*c);
        if (!c->isActiveAndEnabled()) continue;
        guarded(*c, what, [&] { fixed ? c->physicsStep() : c->update(); });
        if (fixed ? c->m_noPhysicsStep : c->m_noUpdate) (*list)[i] = nullptr;
    }
    std::erase(*list, nullptr);
}

void ComponentScheduler::resume() {
    for (std::size_t i = 0; i < m_all.size(); ++i) {
        Component* c = m_all[i];
        if (c->isActiveAndEnabled()) guarded(*c, "onResume", [&] { c->onResume(); });
    }
}

void ComponentScheduler::forgetRemoved() {
    auto dead = [](Component* c) { return c == nullptr || c->m_object->removed(); };
    std::erase_if(m_updaters, dead);
    std::erase_if(m_fixedSteppers, dead);
    std::erase_if(m_pendingStarts, dead);
    std::erase_if(m_deferredCreates, dead);
    std::erase_if(m_all, dead);
}

void ComponentScheduler::clear() {
    m_updaters.clear();
    m_fixedSteppers.clear();
    m_pendingStarts.clear();
    m_deferredCreates.clear();
    m_all.clear();
}

void ComponentScheduler::reportFault(Component& c, const char* what, const char* message) {
    m_log.error(std::string("component ") + typeid(c).name() + " on \"" + c.object().name() + "\" failed in " +
                what + ": " + message);
}

} // namespace engine
