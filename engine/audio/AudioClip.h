#pragma once
// A sound held in memory: PCM samples (mono or interleaved stereo) at any sample rate.
// Clips never change once made, so a backend may copy them to the device once and reuse it.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    // Float samples, nominally -1..1 (louder ones are clipped on the way to the device).
    // Bad input (no samples, a sample rate outside 1..384000 Hz, channels other than 1 or 2, a
    // sample count that does not split into whole frames) makes an empty clip whose problem()
    // says why; the audio system logs that once and plays nothing.
    AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels = 1);
    // 16-bit signed samples, converted to float.
    static std::shared_ptr<AudioClip> fromPcm16(std::string name, std::span<const std::int16_t> samples,
                                                int sampleRate, int channels = 1);
    // Float samples.
    static std::shared_ptr<AudioClip> fromFloat(std::string name, std::vector<float> samples,
                                                int sampleRate, int channels = 1);

    const std::string& name() const { return m_name; }
    // Never reused within a run, so caches keyed by it cannot mistake a new clip for an old one.
    std::uint64_t id() const { return m_id; }
    int sampleRate() const { return m_sampleRate; }
    int channels() const { return m_channels; }
    // Sample frames (one sample per channel each).
    std::size_t frameCount() const { return m_channels > 0 ? m_samples.size() / static_cast<std::size_t>(m_channels) : 0; }
    // Length in seconds.
    double duration() const { return m_sampleRate > 0 ? static_cast<double>(frameCount()) / m_sampleRate : 0.0; }
    // Interleaved samples.
    const std::vector<float>& samples() const { return m_samples; }
    // The samples as 16-bit PCM, clipped to range (the form uploaded to devices).
    std::vector<std::int16_t> toPcm16() const;
    // Empty when the clip can be played; otherwise why not.
    const std::string& problem() const { return m_problem; }
    bool playable() const { return m_problem.empty(); }

private:
    std::string m_name;
    std::uint64_t m_id;
    std::vector<float> m_samples;
    int m_sampleRate = 0;
    int m_channels = 0;
    std::string m_problem;
};

} // namespace engine
