#pragma once
// Which components run when: the lifecycle calls (create, activate, deactivate, start) and the
// per-phase calls (a fixed step's physicsStep, the frame's update). A component joins the
// phases' lists when it is created and drops out of a phase for good once it turns out to have
// no work there (it did not override the hook), so idle components cost nothing per frame.
// A component that throws is logged with its class and object, and the frame goes on.
#include <exception>
#include <vector>

#include "engine/core/FramePhase.h"

namespace engine {

class Component;
class Log;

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
    // component of the phase, started first, in creation order. Components added meanwhile wait
    // for the next turn.
    void run(FramePhase phase);
    // onResume of every active, enabled component.
    void resume();
    // Takes the components of removed objects out of every list.
    void forgetRemoved();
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

private:
    std::vector<Component*>* listOf(FramePhase phase);
    void reportFault(Component& c, const char* what, const char* message);

    Log& m_log;
    int m_buildDepth = 0;
    std::vector<Component*> m_deferredCreates;
    std::vector<Component*> m_pendingStarts;
    std::vector<Component*> m_fixedSteppers;
    std::vector<Component*> m_updaters;
    std::vector<Component*> m_all;
};

} // namespace engine
