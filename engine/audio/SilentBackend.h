#pragma once
// A backend without a device: it keeps every voice's settings and play position and advances
// them with the frame time it is given, so voices stop on time exactly as a device's would.
// Used for headless runs, tests, and whenever no audio device can be opened.
#include <cstddef>
#include <map>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentBackend final : public AudioBackend {
public:
    // What a voice holds (for tests and tools).
    struct VoiceState {
        std::shared_ptr<const AudioClip> clip;
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
        bool playing = false;
        double position = 0.0; // seconds into the clip
    };

    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    void setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void play(VoiceId voice) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPitch(VoiceId voice, float pitch) override;
    void setLoop(VoiceId voice, bool loop) override;
    bool isPlaying(VoiceId voice) const override;
    void setMasterVolume(float volume) override { m_masterVolume = clampVolume(volume); }
    // Moves every playing voice on by seconds times its pitch (not while the device is paused).
    void update(float seconds) override;
    void pauseDevice() override { m_paused = true; }
    void resumeDevice() override { m_paused = false; }
    bool devicePaused() const override { return m_paused; }

    std::size_t voiceCount() const override { return m_voices.size(); }
    bool silent() const override { return true; }
    std::string description() const override { return "silent"; }

    // The voice's state; nullptr for an unknown voice.
    const VoiceState* state(VoiceId voice) const;
    float masterVolume() const { return m_masterVolume; }

private:
    VoiceState* find(VoiceId voice);

    std::map<VoiceId, VoiceState> m_voices;
    VoiceId m_nextId = 1;
    float m_masterVolume = 1.0f;
    bool m_paused = false;
};

} // namespace engine
