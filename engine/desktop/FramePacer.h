#pragma once
// Paces the main loop to a target frame rate and measures the real frame time. The clock and
// the sleep are injectable, so that tests run on a fake clock.
#include <functional>

namespace engine {

class FramePacer {
public:
    // Monotonic seconds.
    using ClockFn = std::function<double()>;
    // Blocks the thread for about the given seconds.
    using SleepFn = std::function<void(double)>;

    // Longest frame time reported: a stall (debugger, window drag) counts as one slow frame.
    static constexpr double kMaxFrameSeconds = 0.25;
    // The first frame has no previous one; it reports this instead of 0, so nothing divides by 0.
    static constexpr double kFirstFrameSeconds = 1.0 / 60.0;

    // Defaults: the steady clock and std::this_thread::sleep_for.
    explicit FramePacer(ClockFn clock = {}, SleepFn sleep = {}, double maxFrameSeconds = kMaxFrameSeconds);

    // Start of a frame: the real seconds since the previous frame began, clamped to
    // 0..maxFrameSeconds (kFirstFrameSeconds on the first call).
    float beginFrame();
    // Seconds still to wait, from now, so that frames begin 1/targetFrameRate apart; 0 when the
    // frame already took that long, before the first frame, or when the target is 0 or less.
    // A frame that began late because the previous sleep overshot is followed by a shorter wait,
    // so the average rate stays on target.
    double sleepTime(int targetFrameRate) const;
    // Sleeps for sleepTime(targetFrameRate).
    void waitForNextFrame(int targetFrameRate);
    // Frames begun so far.
    long long frames() const { return m_frames; }

private:
    ClockFn m_clock;
    SleepFn m_sleep;
    double m_maxFrame;
    double m_frameStart = 0;
    long long m_frames = 0;
    bool m_slept = false;   // the last wait slept, so m_due is when this frame should have begun
    double m_due = 0;
    double m_late = 0;      // how late the current frame began after its due time
};

} // namespace engine
