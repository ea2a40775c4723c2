#pragma once
// The OpenAL Soft backend: plays voices on the default audio device.
//
// When no device can be opened it logs one line and carries on as a SilentBackend, so the
// game runs the same without sound. Each clip is uploaded to an OpenAL buffer once and shared
// by every voice that plays it; the buffer goes when the last user of the clip lets it go.
// Device sources are taken only while a voice plays, so silent sources cost no device slot.
// Voices are not placed in space: every sound plays centred, as the game's sounds are 2D.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class Log;
class SilentBackend;

class OpenAlBackend final : public AudioBackend {
public:
    // Opens the default device (OpenAL Soft picks it; ALSOFT_DRIVERS and ALSOFT_CONF apply).
    explicit OpenAlBackend(Log& log);
    ~OpenAlBackend() override;
    OpenAlBackend(const OpenAlBackend&) = delete;
    OpenAlBackend& operator=(const OpenAlBackend&) = delete;

    // True when a device is open; false when running silent.
    bool hasDevice() const { return m_al != nullptr; }
    // OpenAL buffers held (one per clip played and still alive).
    std::size_t bufferCount() const;

    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    void setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void play(VoiceId voice) override;
    void stop(VoiceId voice) override;
    void setVolume(VoiceId voice, float volume) override;
    void setPitch(VoiceId voice, float pitch) override;
    void setLoop(VoiceId voice, bool loop) override;
    // OpenAL's own source state: false once the device has played a non-looping clip out.
    bool isPlaying(VoiceId voice) const override;
    void setMasterVolume(float volume) override;
    // Gives back the sources of voices that finished and the buffers of clips gone.
    void update(float seconds) override;
    // Through ALC_SOFT_pause_device; a device without it stays on (logged once) but counts as
    // paused, and a silent one (no device) only remembers it.
    void pauseDevice() override;
    void resumeDevice() override;
    bool devicePaused() const override;

    std::size_t voiceCount() const override;
    bool silent() const override { return m_al == nullptr; }
    std::string description() const override;

private:
    struct Device; // OpenAL state, kept out of this header

    std::unique_ptr<Device> m_al;
    std::unique_ptr<SilentBackend> m_silent; // stands in when there is no device
};

} // namespace engine
