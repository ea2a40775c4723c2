#include "engine/core/Time.h"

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

} // namespace engine
