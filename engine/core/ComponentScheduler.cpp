/*
 * Takes components through creation, start, physics and frame steps, and removal. Those attached
 * during a build wait on a deferred list until the outermost build closes; others are created at
 * once if their object is active. Going live queues a component for its start and for the joining
 * lists, which run() merges into the running lists. These and m_all stay sorted by m_order, so
 * steps run in creation order and removal can use binary search. The lists hold raw pointers, so
 * removed components must be forgotten before they are destroyed.
 */
#include "engine/core/ComponentScheduler.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <typeinfo>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

// True only when the outermost build closes; the depth is then 0, so create() no longer defers. If
// an onCreate opens and closes its own build, that inner call walks this list from the start,
// skips those already created and clears it, which also ends the outer loop.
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
    // Set before onCreate runs, so a nested pass over the deferred list cannot create it twice.
    c.m_created = true;
    c.m_order = ++m_nextOrder;
    m_all.push_back(&c);
    guarded(c, "onCreate", [&] { c.onCreate(); });
    // Asked after onCreate, which may have disabled the component or removed its object.
    if (c.isActiveAndEnabled()) becameLive(c);
}

void ComponentScheduler::becameLive(Component& c) {
    if (!c.m_created || c.m_live || c.m_object->removed()) return;
    c.m_live = true;
    // Switching off and on before the start can queue it twice; ensureStarted skips the second
    // entry through m_started.
    if (!c.m_started) m_pendingStarts.push_back(&c);
    // Back on the phases' lists (unless it has no work there), from their next run.
    if (!c.m_noPhysicsStep && c.m_phasePlace[0] == Off) {
        // Reached only from Off: a component switched off and on between two runs is still On or
        // Joining, and must not be listed twice.
        c.m_phasePlace[0] = Joining;
        m_fixedSteppers.joining.push_back(&c);
    }
    if (!c.m_noUpdate && c.m_phasePlace[1] == Off) {
        c.m_phasePlace[1] = Joining;
        m_updaters.joining.push_back(&c);
    }
    guarded(c, "onActivate", [&] { c.onActivate(); });
}

// Leaves the phase lists alone: admit() or run() drops the component if it is still not live when
// they reach it.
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

ComponentScheduler::PhaseList* ComponentScheduler::listOf(FramePhase phase) {
    return const_cast<PhaseList*>(std::as_const(*this).listOf(phase));
}

const ComponentScheduler::PhaseList* ComponentScheduler::listOf(FramePhase phase) const {
    switch (phase) {
    case FramePhase::FixedSteps: return &m_fixedSteppers;
    case FramePhase::Update: return &m_updaters;
    default: return nullptr;
    }
}

std::size_t ComponentScheduler::listed(FramePhase phase) const {
    const PhaseList* list = listOf(phase);
    return list ? list->running.size() + list->joining.size() : 0;
}

void ComponentScheduler::admit(PhaseList& list, int slot) {
    if (list.joining.empty()) return;
    // One that went dead while waiting is marked Off, so becameLive can queue it again.
    std::erase_if(list.joining, [slot](Component* c) {
        const bool stays = c->m_live && !c->m_object->removed();
        c->m_phasePlace[slot] = stays ? On : Off;
        return !stays;
    });
    const auto byOrder = [](const Component* a, const Component* b) { return a->m_order < b->m_order; };
    std::sort(list.joining.begin(), list.joining.end(), byOrder);
    // Joiners created after the last running component are simply appended. Otherwise the two are
    // merged: running 2, 5, 9 and joining 4 give 2, 4, 5, 9, so a reactivated component gets its
    // old place back.
    if (list.running.empty() || list.joining.empty() || byOrder(list.running.back(), list.joining.front())) {
        list.running.insert(list.running.end(), list.joining.begin(), list.joining.end());
    } else {
        m_merged.clear();
        std::merge(list.running.begin(), list.running.end(), list.joining.begin(), list.joining.end(),
                   std::back_inserter(m_merged), byOrder);
        list.running.swap(m_merged);
    }
    list.joining.clear();
}

void ComponentScheduler::run(FramePhase phase) {
    PhaseList* list = listOf(phase);
    if (!list) return;
    const int slot = slotOf(phase);
    admit(*list, slot);
    std::vector<Component*>& running = list->running;
    const bool fixed = phase == FramePhase::FixedSteps;
    const char* what = fixed ? "physicsStep" : "update";
    const std::size_t n = running.size();
    bool gaps = false;
    // Leaves a null instead of erasing, so the indexes hold during the loop; the gaps are closed
    // at the end.
    const auto drop = [&](std::size_t i) {
        running[i]->m_phasePlace[slot] = Off;
        running[i] = nullptr;
        gaps = true;
    };
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = running[i];
        if (!c) continue;
        // No longer live: off the list until it goes live again.
        if (!c->isActiveAndEnabled()) {
            drop(i);
            continue;
        }
        ensureStarted(*c);
        // Asked again because onStart may have disabled the component or removed its object.
        if (!c->isActiveAndEnabled()) {
            drop(i);
            continue;
        }
        guarded(*c, what, [&] { fixed ? c->physicsStep() : c->update(); });
        // The base class versions raise these flags; becameLive checks them too, so a later
        // activation does not list the component again.
        if (fixed ? c->m_noPhysicsStep : c->m_noUpdate) drop(i);
    }
    if (gaps) std::erase(running, nullptr);
}

void ComponentScheduler::resume() {
    // By index, as an onResume that adds components can make m_all grow.
    for (std::size_t i = 0; i < m_all.size(); ++i) {
        Component* c = m_all[i];
        if (c->isActiveAndEnabled()) guarded(*c, "onResume", [&] { c->onResume(); });
    }
}

namespace {

// Reads the object through the component, so both must still exist when the lists are cleaned.
bool isDead(const Component* c) { return c == nullptr || c->object().removed(); }

} // namespace

void ComponentScheduler::forgetRemovedInShortLists() {
    for (PhaseList* list : {&m_fixedSteppers, &m_updaters}) std::erase_if(list->joining, isDead);
    std::erase_if(m_pendingStarts, isDead);
    std::erase_if(m_deferredCreates, isDead);
}

void ComponentScheduler::forgetRemoved() {
    for (PhaseList* list : {&m_fixedSteppers, &m_updaters}) std::erase_if(list->running, isDead);
    std::erase_if(m_all, isDead);
    forgetRemovedInShortLists();
}

void ComponentScheduler::forgetRemovedOf(const std::vector<SceneObject*>& removed) {
    const auto byOrder = [](const Component* a, const Component* b) { return a->m_order < b->m_order; };
    m_gone.clear();
    // Components not yet created have no order and are on no sorted list;
    // forgetRemovedInShortLists takes them off the deferred one.
    for (const SceneObject* o : removed)
        for (const auto& c : o->components())
            if (c->m_created) m_gone.push_back(c.get());
    std::sort(m_gone.begin(), m_gone.end(), byOrder);
    // A list in creation order, without gaps (run() closes its gaps before it returns): each
    // component gone is looked for by its order, and the ones between move down as a block.
    const auto eraseGone = [&](std::vector<Component*>& list) {
        if (m_gone.empty() || list.empty()) return;
        const auto at = [&](std::vector<Component*>::iterator from, const Component* c) {
            const auto it = std::lower_bound(from, list.end(), c, byOrder);
            return it != list.end() && *it == c ? it : list.end();
        };
        auto write = list.end();
        auto read = list.begin();
        for (const Component* c : m_gone) {
            const auto it = at(read, c);
            if (it == list.end()) continue;
            // With orders 1 to 6 and 2 and 5 gone, finding 2 sets write to its place, finding 5
            // moves 3 and 4 down, and the final move brings 6 after them, leaving 1, 3, 4, 6.
            // Searches start at read, past what has already moved.
            write = write == list.end() ? it : std::move(read, it, write);
            read = it + 1;
        }
        if (write != list.end()) list.erase(std::move(read, list.end(), write), list.end());
    };
    for (PhaseList* list : {&m_fixedSteppers, &m_updaters}) eraseGone(list->running);
    eraseGone(m_all);
    forgetRemovedInShortLists();
}

// Drops the pointers without delivering onDeactivate or changing the components; m_nextOrder keeps
// counting.
void ComponentScheduler::clear() {
    for (PhaseList* list : {&m_fixedSteppers, &m_updaters}) {
        list->running.clear();
        list->joining.clear();
    }
    m_pendingStarts.clear();
    m_deferredCreates.clear();
    m_all.clear();
}

void ComponentScheduler::reportFault(Component& c, const char* what, const char* message) {
    m_log.error(std::string("component ") + typeid(c).name() + " on \"" + c.object().name() + "\" failed in " +
                what + ": " + message);
}

} // namespace engine
