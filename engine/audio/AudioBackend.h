#pragma once
// What the audio system asks of a sound device. A voice plays one clip at a time; the audio
// system gives every audio source a voice of its own.
//
// Voice ids are never 0; calls with an unknown id are ignored (isPlaying answers false).
// Volumes are clamped to 0..1 (below 0 is silence) and pitches to minPitch..maxPitch.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"

namespace engine {

using VoiceId = std::uint32_t;

class AudioBackend {
public:
    static constexpr float minPitch = 0.01f;
    static constexpr float maxPitch = 10.0f;

    virtual ~AudioBackend() = default;

    // A new stopped voice without a clip.
    virtual VoiceId createVoice() = 0;
    // Stops the voice and forgets it.
    virtual void destroyVoice(VoiceId voice) = 0;
    // Stops the voice and gives it a clip (nullptr, or a clip that is not playable: none).
    virtual void setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
    // Plays the clip from its start (restarts a playing voice).
    virtual void play(VoiceId voice) = 0;
    virtual void stop(VoiceId voice) = 0;
    virtual void setVolume(VoiceId voice, float volume) = 0;
    // Playback speed: 2 plays twice as fast, an octave up.
    virtual void setPitch(VoiceId voice, float pitch) = 0;
    virtual void setLoop(VoiceId voice, bool loop) = 0;
    // False once a non-looping clip has played to its end.
    virtual bool isPlaying(VoiceId voice) const = 0;
    // Scales every voice.
    virtual void setMasterVolume(float volume) = 0;
    // Once a frame, with the real (unscaled) seconds since the previous call.
    virtual void update(float seconds) = 0;
    // The app went to the background: the device stops mixing (no sound, no power drawn) and
    // every voice holds where it is until resumeDevice. Twice is as once.
    virtual void pauseDevice() = 0;
    virtual void resumeDevice() = 0;
    virtual bool devicePaused() const = 0;

    // Voices alive (created and not destroyed).
    virtual std::size_t voiceCount() const = 0;
    // True when no sound reaches a speaker.
    virtual bool silent() const = 0;
    // Short description for logs ("silent", "OpenAL Soft on <device>").
    virtual std::string description() const = 0;

    // Helpers for implementations: the clamping rules above (NaN: silence, pitch 1).
    static float clampVolume(float volume);
    static float clampPitch(float pitch);
};

} // namespace engine
