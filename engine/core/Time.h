#pragma once
// Time of the running world. Inside a physics step the frame time reads as the step length.
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled seconds of this frame (of this physics step inside one).
    float deltaTime() const { return m_inPhysicsStep ? m_fixedDelta : m_delta; }
    float unscaledDeltaTime() const { return m_unscaledDelta; }
    float fixedDeltaTime() const { return m_fixedDelta; }
    void setFixedDeltaTime(float s) { m_fixedDelta = s; }
    float timeScale() const { return m_timeScale; }
    void setTimeScale(float s) { m_timeScale = s < 0 ? 0 : s; }
    // Frames per second the loop paces itself to; 0 or below: as fast as the platform allows.
    int targetFrameRate() const { return m_targetFrameRate; }
    void setTargetFrameRate(int fps) { m_targetFrameRate = fps; }
    double time() const { return m_time; }
    double unscaledTime() const { return m_unscaledTime; }
    std::uint64_t frameCount() const { return m_frameCount; }
    bool inPhysicsStep() const { return m_inPhysicsStep; }
    // How far the frame has come from the last physics step towards the next one, 0 to below 1:
    // what the renderer blends moving bodies by, between their last two stepped poses.
    float stepFraction() const { return m_stepFraction; }

private:
    friend class World;
    friend class FrameLoop;
    float m_delta = 0, m_unscaledDelta = 0, m_fixedDelta = 0.02f, m_timeScale = 1, m_stepFraction = 0;
    int m_targetFrameRate = 0;
    double m_time = 0, m_unscaledTime = 0;
    std::uint64_t m_frameCount = 0;
    bool m_inPhysicsStep = false;
};

} // namespace engine
