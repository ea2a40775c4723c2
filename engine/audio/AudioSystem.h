#pragma once
// The audio system: owns the backend, gives audio sources their voices and moves the backend
// on once a frame with the real (unscaled) frame time, so sounds keep playing, ending and
// fading while the game is paused with a time scale of 0.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/EngineSystem.h"

namespace engine {

class AudioSource;
class Log;

class AudioSystem final : public EngineSystem {
public:
    // A null backend means the silent one. The app chooses the backend (app/Platform.h).
    AudioSystem(std::unique_ptr<AudioBackend> backend, Log& log);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // A system on the silent backend (tests, headless runs).
    static std::unique_ptr<AudioSystem> createSilent(Log& log);

    AudioBackend& backend() const { return *m_backend; }

    // Scales every sound, 0..1.
    void setMasterVolume(float volume);
    float masterVolume() const { return m_masterVolume; }

    // Plays a clip once on a voice of its own that is freed when it ends, so quick repeats
    // (a run of coins) overlap instead of cutting each other off.
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volume = 1.0f, float pitch = 1.0f);
    // One-shot sounds still playing.
    std::size_t oneShotCount() const { return m_oneShots.size(); }

    // The clip if it can be played; nullptr (and one log line per clip) if not.
    std::shared_ptr<const AudioClip> playableOrNull(const std::shared_ptr<AudioClip>& clip);

    void beginFrame(World& world) override;
    // The removed object's audio sources stop and give their voices back.
    void objectRemoved(World& world, SceneObject& object) override;

private:
    friend class AudioSource;
    // A voice for the source; the system forgets the source when it goes (or tells it when the
    // system goes first).
    VoiceId attach(AudioSource& source);
    void detach(AudioSource& source);

    std::unique_ptr<AudioBackend> m_backend;
    Log& m_log;
    float m_masterVolume = 1.0f;
    std::unordered_set<AudioSource*> m_sources;
    std::vector<VoiceId> m_oneShots;
    std::unordered_set<std::uint64_t> m_reportedClips; // unplayable clips already logged
};

} // namespace engine
