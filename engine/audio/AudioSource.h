#pragma once
// Plays a clip for its scene object through the world's AudioSystem.
//
// Settings are kept by the source itself, so they can be set at any time and survive without
// an audio system: with none in the world nothing sounds and isPlaying() stays false. The
// sound stops when the object is deactivated or removed (or the source disabled); with
// playOnStart it starts when the source starts and again whenever it is reactivated.
#include <memory>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class AudioSystem;

class AudioSource : public Component {
public:
    AudioSource() = default;
    explicit AudioSource(std::shared_ptr<AudioClip> clip, bool playOnStart = false);
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }
    // Stops the current sound.
    void setClip(std::shared_ptr<AudioClip> clip);
    // 0..1: below 0 is silence, above 1 is 1.
    float volume() const { return m_volume; }
    void setVolume(float volume);
    // Playback speed, clamped to AudioBackend::minPitch..maxPitch.
    float pitch() const { return m_pitch; }
    void setPitch(float pitch);
    bool loop() const { return m_loop; }
    void setLoop(bool loop);
    bool playOnStart() const { return m_playOnStart; }
    void setPlayOnStart(bool play) { m_playOnStart = play; }

    // Plays the clip from its start (restarting it if it plays). Ignored while the source is
    // not active and enabled, or has no clip.
    void play();
    void stop();
    // False once a non-looping clip has played to its end (in the backend's time).
    bool isPlaying() const;
    // Plays a clip over whatever this source plays, at this source's volume times volumeScale.
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

protected:
    void onStart() override;
    void onActivate() override;
    void onDeactivate() override;

private:
    friend class AudioSystem;
    // Finds the world's audio system and takes a voice from it; false when there is none.
    bool bind();

    std::shared_ptr<AudioClip> m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_playOnStart = false;
    AudioSystem* m_system = nullptr; // set while this source holds a voice
    VoiceId m_voice = 0;
};

} // namespace engine
