#pragma once
// Which components run when: the lifecycle calls (create, activate, deactivate, start) and the
// per-phase calls (a fixed step's physicsStep, the frame's update). A phase's list holds the
// live (active and enabled) components in creation order: a component joins when it goes live
// (at the phase's next run), leaves when the phase finds it no longer live, and drops out of a
// phase for good once it turns out to have no work there (it did not override the hook). So
// inactive parts of a scene and idle components cost nothing per frame.
// A component that throws is logged with its class and object, and the frame goes on.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <vector>

#include "engine/core/FramePhase.h"

namespace engine {

class Component;
class Log;
class SceneObject;

class ComponentScheduler {
public:
    explicit ComponentScheduler(Log& log) : m_log(log) {}

    // While a build is open, onCreate of new components waits until the outermost one closes,
    // so that a whole scene or clone is built (its designer values set) first.
    void openBuild() { ++m_buildDepth; }
    // Closes a build; the outermost close runs the waiting onCreates in creation order (they may
    // build more). True when that was the outermost.
    bool closeBuild();
    bool building() const { return m_buildDepth > 0; }

    // A component was added to an object.
    void attached(Component& c);
    // onCreate (once, when its object is active), then onActivate if it is live.
    void create(Component& c);
    // The component became active and enabled (onActivate; its start is queued), or stopped
    // being so (onDeactivate).
    void becameLive(Component& c);
    void becameDead(Component& c);
    // onStart, if it has not run and the component is active and enabled.
    void ensureStarted(Component& c);
    void runPendingStarts();

    // Calls the phase's hook (FixedSteps: physicsStep, Update: update) on every active, enabled
    // component of the phase, started first, in creation order. Components that went live since
    // the phase last ran join first; those added or gone live meanwhile wait for the next turn.
    void run(FramePhase phase);
    // onResume of every active, enabled component.
    void resume();
    // Takes the components of removed objects out of every list.
    void forgetRemoved();
    // The same when these are all the objects removed (a few): the long lists, which are in
    // creation order, are searched for their components rather than walked through.
    void forgetRemovedOf(const std::vector<SceneObject*>& removed);
    void clear();

    // Runs f, logging what it throws as the component's fault.
    template <class F>
    void guarded(Component& c, const char* what, F&& f) {
        try {
            f();
        } catch (const std::exception& e) {
            reportFault(c, what, e.what());
        } catch (...) {
            reportFault(c, what, "unknown exception");
        }
    }

    // The components on a phase's list, joiners included (for tests and benchmarks).
    std::size_t listed(FramePhase phase) const;

private:
    // The joining, pending-start and deferred lists: short, emptied every frame, so walked.
    void forgetRemovedInShortLists();

    // Where a component is on a phase's list (Component::m_phasePlace).
    enum Place : std::uint8_t { Off = 0, Joining = 1, On = 2 };
    struct PhaseList {
        std::vector<Component*> running;  // in creation order
        std::vector<Component*> joining;  // gone live since the last run, in any order
    };
    PhaseList* listOf(FramePhase phase);
    const PhaseList* listOf(FramePhase phase) const;
    static int slotOf(FramePhase phase) { return phase == FramePhase::FixedSteps ? 0 : 1; }
    // Merges the joiners that are still live into the running list, keeping creation order.
    void admit(PhaseList& list, int slot);
    void reportFault(Component& c, const char* what, const char* message);

    Log& m_log;
    int m_buildDepth = 0;
    std::vector<Component*> m_deferredCreates;
    std::vector<Component*> m_pendingStarts;
    PhaseList m_fixedSteppers;
    PhaseList m_updaters;
    std::vector<Component*> m_merged;  // reused by admit
    std::vector<Component*> m_gone;    // reused by forgetRemovedOf
    std::vector<Component*> m_all;     // every created component, in creation order
    std::uint64_t m_nextOrder = 0;
};

} // namespace engine
