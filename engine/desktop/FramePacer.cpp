#include "engine/desktop/FramePacer.h"

#include <algorithm>
#include <chrono>
#include <thread>
#include <utility>

namespace engine {

FramePacer::FramePacer(ClockFn clock, SleepFn sleep, double maxFrameSeconds)
    : m_clock(std::move(clock)), m_sleep(std::move(sleep)), m_maxFrame(std::max(0.0, maxFrameSeconds)) {
    if (!m_clock) {
        m_clock = [] {
            using namespace std::chrono;
            return duration<double>(steady_clock::now().time_since_epoch()).count();
        };
    }
    if (!m_sleep) {
        m_sleep = [](double s) { std::this_thread::sleep_for(std::chrono::duration<double>(s)); };
    }
}

float FramePacer::beginFrame() {
    const double now = m_clock();
    double elapsed = kFirstFrameSeconds;
    if (m_frames > 0) elapsed = std::clamp(now - m_frameStart, 0.0, m_maxFrame);
    // Only a sleep's overshoot is made up for; a frame that was slow by itself is not.
    m_late = m_slept ? std::max(0.0, now - m_due) : 0.0;
    m_slept = false;
    m_frameStart = now;
    ++m_frames;
    return static_cast<float>(elapsed);
}

double FramePacer::sleepTime(int targetFrameRate) const {
    if (targetFrameRate <= 0 || m_frames == 0) return 0;
    const double period = 1.0 / targetFrameRate;
    // Making up more than a whole period would be a burst of frames, not pacing.
    const double due = m_frameStart + period - std::min(m_late, period);
    return std::max(0.0, due - m_clock());
}

void FramePacer::waitForNextFrame(int targetFrameRate) {
    const double s = sleepTime(targetFrameRate);
    if (s <= 0) return;
    m_due = m_clock() + s;
    m_slept = true;
    m_sleep(s);
}

} // namespace engine
