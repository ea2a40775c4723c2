/*
 * Holds sound samples as floats, either checked and stored at once or produced on first need by a
 * callback. A deferred clip runs its callback on a worker or in the caller's thread, and adopt()
 * takes over the outcome. Reading samples, rate or channel count goes through made(), which does
 * this once and then publishes the fields through the ready flag.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace engine {

namespace {
std::atomic<std::uint64_t> g_nextClipId{1};
constexpr int kMaxSampleRate = 384000;
} // namespace

// The checks run before anything is stored, so a rejected clip keeps rate and channels at 0 and
// has a duration of 0. Five samples in stereo are rejected, as 5 % 2 is 1.
AudioClip::AudioClip(std::string name, std::vector<float> samples, int sampleRate, int channels)
    : m_name(std::move(name)), m_id(g_nextClipId.fetch_add(1)) {
    if (samples.empty())
        m_problem = "it has no samples";
    else if (sampleRate < 1 || sampleRate > kMaxSampleRate)
        m_problem = "sample rate " + std::to_string(sampleRate) + " Hz is out of range";
    else if (channels != 1 && channels != 2)
        m_problem = std::to_string(channels) + " channels (only mono and stereo are supported)";
    else if (samples.size() % static_cast<std::size_t>(channels) != 0)
        m_problem = "the sample count " + std::to_string(samples.size()) + " does not split into stereo frames";
    if (!m_problem.empty()) return;

    // A NaN would poison the mixer; treat it as silence.
    for (float& s : samples)
        if (std::isnan(s)) s = 0.0f;
    m_samples = std::move(samples);
    m_sampleRate = sampleRate;
    m_channels = channels;
}

std::shared_ptr<AudioClip> AudioClip::fromPcm16(std::string name, std::span<const std::int16_t> samples,
                                                int sampleRate, int channels) {
    std::vector<float> f(samples.size());
    std::transform(samples.begin(), samples.end(), f.begin(),
                   [](std::int16_t s) { return static_cast<float>(s) / 32768.0f; });
    return std::make_shared<AudioClip>(std::move(name), std::move(f), sampleRate, channels);
}

std::shared_ptr<AudioClip> AudioClip::fromFloat(std::string name, std::vector<float> samples, int sampleRate,
                                                int channels) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), sampleRate, channels);
}

struct AudioClip::Later {
    std::function<std::shared_ptr<AudioClip>()> make;
    std::once_flag once;
    std::mutex mutex;          // guards started and the worker's start
    bool started = false;
    std::thread worker;
    std::shared_ptr<AudioClip> result;

    void run() {
        // An exception leaving a thread function would end the program, so a failure becomes a
        // null result, which adopt() turns into a problem text.
        try {
            result = make();
        } catch (...) {
            result = nullptr;
        }
    }
    // The worker reaches this object through a raw pointer, so it has to finish before the members
    // are destroyed.
    ~Later() {
        if (worker.joinable()) worker.join();
    }
};

AudioClip::AudioClip(std::string name, std::unique_ptr<Later> later)
    : m_name(std::move(name)), m_id(g_nextClipId.fetch_add(1)), m_later(std::move(later)), m_ready(false) {}

AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::later(std::string name, std::function<std::shared_ptr<AudioClip>()> make) {
    auto l = std::make_unique<Later>();
    l->make = std::move(make);
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), std::move(l)));
}

void AudioClip::prepare() {
    if (ready() || !m_later) return;
#ifdef QUORVANE_NO_THREADS
    // No worker threads in this build: the clip is made here, in the caller's time slice.
    made();
    return;
#endif
    // The flag and the thread are set under one lock, so made() cannot see a started worker before
    // there is a thread to join.
    std::lock_guard lock(m_later->mutex);
    if (m_later->started) return;
    m_later->started = true;
    m_later->worker = std::thread([l = m_later.get()] { l->run(); });
}

const AudioClip& AudioClip::made() const {
    if (ready()) return *this;
    std::call_once(m_later->once, [this] {
        Later& l = *m_later;
        bool started;
        {
            // Claiming the start here keeps a late prepare() from running the callback a second
            // time.
            std::lock_guard lock(l.mutex);
            started = l.started;
            l.started = true;
        }
        if (started) l.worker.join();
        else l.run();
        adopt(std::move(l.result));
        // Pairs with the acquire load in ready(): a thread that sees true also sees the fields
        // adopt() wrote.
        m_ready.store(true, std::memory_order_release);
    });
    return *this;
}

void AudioClip::adopt(std::shared_ptr<AudioClip> clip) const {
    if (!clip) {
        m_problem = "it could not be made";
        return;
    }
    const AudioClip& c = clip->made();
    m_problem = c.m_problem;
    m_sampleRate = c.m_sampleRate;
    m_channels = c.m_channels;
    // The buffer is taken over only when nobody else holds the clip; otherwise it is copied, since
    // the other holder may still read it.
    m_samples = clip.use_count() == 1 ? std::move(c.m_samples) : c.m_samples;
}

std::vector<std::int16_t> AudioClip::toPcm16() const {
    const std::vector<float>& samples = this->samples();
    std::vector<std::int16_t> out(samples.size());
    std::transform(samples.begin(), samples.end(), out.begin(), [](float s) {
        // The same scale as fromPcm16, so 16-bit samples come back unchanged.
        const float scaled = std::round(std::clamp(s, -1.0f, 1.0f) * 32768.0f);
        // 1.0 scales to 32768, one more than 16 bits can hold, while -1.0 gives -32768, which
        // fits.
        return static_cast<std::int16_t>(std::min(scaled, 32767.0f));
    });
    return out;
}

} // namespace engine
