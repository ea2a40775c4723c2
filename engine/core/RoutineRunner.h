#pragma once
// Steps the world's routines. A routine is owned by its component (and ends with its object);
// the runner keeps a weak reference to each one that waits, and resumes those that are due:
// the next frame's, a delay's (in scaled time) once it ran out, the end of the frame's.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/FramePhase.h"
#include "engine/core/Routine.h"

namespace engine {

class Log;

class RoutineRunner {
public:
    explicit RoutineRunner(Log& log) : m_log(log) {}

    // Runs the routine's first step at once; if it then waits, it is resumed when due. A routine
    // that waits for the end of the frame during a frame's render phase or later waits for the
    // next frame's end.
    void start(const std::shared_ptr<Routine>& routine, std::uint64_t frame, FramePhase phase);
    // Resumes every routine waiting for `kind` (NextFrame also runs down the delays by the
    // scaled frame time) that became due in this frame. Routines started meanwhile wait.
    void run(Wait kind, std::uint64_t frame, float scaledDelta, FramePhase phase);
    // Routines that wait (the finished and the freed ones drop out as the runner meets them).
    std::size_t waiting() const { return m_routines.size(); }
    void clear() { m_routines.clear(); }

private:
    void resume(Routine& r);
    static std::uint64_t readyFrame(const Routine& r, std::uint64_t frame, FramePhase phase);

    Log& m_log;
    std::vector<std::weak_ptr<Routine>> m_routines;
};

} // namespace engine
