#pragma once
// The frame's clock: real frame time in, the frame's time record, the number of fixed steps to
// run and how far the simulation has moved on between the last step and the next one out.
// A pure function of the times it is given, so tests drive it with any sequence of frames.
#include <cstdint>

#include "engine/core/Time.h"

namespace engine {

// Fixed-step accumulator: scaled frame time in, whole physics steps out. At most maxSteps a
// frame; the rest is dropped, so a long stall never snowballs.
class StepAccumulator {
public:
    explicit StepAccumulator(double step = 0.02, int maxSteps = 5) : m_step(step), m_max(maxSteps) {}
    int advance(double scaledSeconds);
    void setStep(double step) { m_step = step; }
    double remainder() const { return m_acc; }
    // Sets the time carried to the next frame (a replay starts where its round started).
    void setRemainder(double seconds) { m_acc = seconds >= 0 ? seconds : 0; }
    // How far into the next step the time left over reaches, 0 (just stepped) to below 1: the
    // weight of the newest step when drawing between the last two.
    double fraction() const { return m_step > 0 ? (m_acc < m_step ? m_acc / m_step : 1.0) : 0.0; }

private:
    double m_step;
    int m_max;
    double m_acc = 0;
};

// What one frame is to run.
struct FrameTiming {
    int steps = 0;          // fixed steps, 0 .. the accumulator's maximum
    float fraction = 0.0f;  // 0 .. below 1: the time left over, in steps
};

class FrameLoop {
public:
    // Starts the frame of the given real seconds (negative counts as 0): counts the frame,
    // moves scaled and unscaled time on (scaled by the time scale), and takes the scaled time
    // into the accumulator with the current fixed step length.
    FrameTiming beginFrame(Time& time, float unscaledSeconds);
    double stepRemainder() const { return m_accumulator.remainder(); }
    void setStepRemainder(double seconds) { m_accumulator.setRemainder(seconds); }

private:
    StepAccumulator m_accumulator;
};

} // namespace engine
