#include "engine/core/FrameLoop.h"

namespace engine {

int StepAccumulator::advance(double scaledSeconds) {
    if (scaledSeconds > 0) m_acc += scaledSeconds;
    // A hair of tolerance so that frame times that add up to whole steps in decimal (8 x 1/80 s
    // = 5 x 0.02 s) are not a step short through rounding.
    constexpr double tolerance = 1e-9;
    int steps = 0;
    while (m_acc + tolerance >= m_step && steps < m_max) {
        m_acc -= m_step;
        ++steps;
    }
    if (steps == m_max && m_acc + tolerance >= m_step) m_acc = 0; // drop what a stalled frame left
    if (m_acc < 0) m_acc = 0;
    return steps;
}

FrameTiming FrameLoop::beginFrame(Time& time, float unscaledSeconds) {
    if (unscaledSeconds < 0) unscaledSeconds = 0;
    ++time.m_frameCount;
    time.m_unscaledDelta = unscaledSeconds;
    time.m_delta = unscaledSeconds * time.m_timeScale;
    time.m_unscaledTime += unscaledSeconds;
    time.m_time += time.m_delta;
    m_accumulator.setStep(time.m_fixedDelta);
    FrameTiming t;
    t.steps = m_accumulator.advance(time.m_delta);
    t.fraction = static_cast<float>(m_accumulator.fraction());
    time.m_stepFraction = t.fraction;
    return t;
}

} // namespace engine
