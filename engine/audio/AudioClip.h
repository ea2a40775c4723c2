#pragma once
// A sound held in memory: PCM samples (mono or interleaved stereo) at any sample rate.
// Clips never change once made, so a backend may copy them to the device once and reuse it.
#include <atomic>
#include <cstddef>
#include <functional>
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
    // A clip made only when first needed (a synthesised sound): `make` runs on the first call
    // that needs the samples or their length, or earlier on a worker thread after prepare().
    // Until then it counts as playable; a clip that `make` cannot give (null, an exception)
    // becomes an empty one with a problem.
    static std::shared_ptr<AudioClip> later(std::string name, std::function<std::shared_ptr<AudioClip>()> make);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    // Starts making a later clip on a worker thread, so that it is ready when first needed. A
    // build without threads (QUORVANE_NO_THREADS) makes it at once instead.
    void prepare();
    // Made (always, for a clip given its samples).
    bool ready() const { return m_ready.load(std::memory_order_acquire); }

    const std::string& name() const { return m_name; }
    // Never reused within a run, so caches keyed by it cannot mistake a new clip for an old one.
    std::uint64_t id() const { return m_id; }
    int sampleRate() const { return made().m_sampleRate; }
    int channels() const { return made().m_channels; }
    // Sample frames (one sample per channel each).
    std::size_t frameCount() const {
        const AudioClip& c = made();
        return c.m_channels > 0 ? c.m_samples.size() / static_cast<std::size_t>(c.m_channels) : 0;
    }
    // Length in seconds.
    double duration() const { return sampleRate() > 0 ? static_cast<double>(frameCount()) / m_sampleRate : 0.0; }
    // Interleaved samples.
    const std::vector<float>& samples() const { return made().m_samples; }
    // The samples as 16-bit PCM, clipped to range (the form uploaded to devices).
    std::vector<std::int16_t> toPcm16() const;
    // Empty when the clip can be played; otherwise why not. A later clip not made yet has none.
    const std::string& problem() const { return m_problem; }
    bool playable() const { return m_problem.empty(); }

private:
    struct Later;
    AudioClip(std::string name, std::unique_ptr<Later> later);
    // This clip, made first if it is a later one.
    const AudioClip& made() const;
    void adopt(std::shared_ptr<AudioClip> clip) const;

    std::string m_name;
    std::uint64_t m_id;
    // Written once, when a later clip is made (under its once flag); read-only afterwards.
    mutable std::vector<float> m_samples;
    mutable int m_sampleRate = 0;
    mutable int m_channels = 0;
    mutable std::string m_problem;
    std::unique_ptr<Later> m_later;
    mutable std::atomic<bool> m_ready{true};
};

} // namespace engine
