/*
 * Steps coroutines held by weak reference: start runs the first step and queues a routine that
 * still waits, run resumes the due ones and then sweeps the list. Both stamp readyFrame after a
 * suspension, and run passes over a routine until that frame comes.
 */
#include "engine/core/RoutineRunner.h"

#include <exception>
#include <string>

#include "engine/core/Log.h"

namespace engine {

void RoutineRunner::resume(Routine& r) {
    try {
        r.resume();
    } catch (const std::exception& e) {
        m_log.error(std::string("routine failed: ") + e.what());
    } catch (...) {
        m_log.error("routine failed: unknown exception");
    }
}

std::uint64_t RoutineRunner::readyFrame(const Routine& r, std::uint64_t frame, FramePhase phase) {
    const bool endOfThisFrameToCome = phase < FramePhase::Render;
    // An end-of-frame wait begun in frame 10 before Render is ready in frame 10, otherwise in 11;
    // other waits get 11.
    return (r.waitingFor() == Wait::EndOfFrame && endOfThisFrameToCome) ? frame : frame + 1;
}

void RoutineRunner::start(const std::shared_ptr<Routine>& r, std::uint64_t frame, FramePhase phase) {
    resume(*r);
    if (r->done()) return;
    r->readyFrame = readyFrame(*r, frame, phase);
    m_routines.push_back(r);
}

void RoutineRunner::run(Wait kind, std::uint64_t frame, float scaledDelta, FramePhase phase) {
    // A resumed routine may start others, which grows the vector, so the loop indexes up to the
    // old count.
    const std::size_t n = m_routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        auto r = m_routines[i].lock();
        // A delay begun in frame 10 is first counted down in 11.
        if (!r || r->done() || r->readyFrame > frame) continue;
        const Wait w = r->waitingFor();
        bool due = false;
        if (kind == Wait::EndOfFrame)
            due = w == Wait::EndOfFrame;
        else if (w == Wait::NextFrame)
            due = true;
        else if (w == Wait::Seconds)
            due = r->countDown(scaledDelta);
        if (!due) continue;
        resume(*r);
        if (!r->done()) r->readyFrame = readyFrame(*r, frame, phase);
    }
    std::erase_if(m_routines, [](const std::weak_ptr<Routine>& w) {
        auto r = w.lock();
        return !r || r->done();
    });
}

} // namespace engine
