/*
 * Keeps a source's settings locally and mirrors them to a backend voice once it has one. The first
 * play() that passes its checks calls bind(), which takes the voice; from then on the setters
 * forward each change, and the destructor gives the voice back through detach().
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"

namespace engine {

AudioSource::AudioSource(std::shared_ptr<AudioClip> clip, bool playOnStart)
    : m_clip(std::move(clip)), m_playOnStart(playOnStart) {}

AudioSource::~AudioSource() {
    if (m_system) m_system->detach(*this);
}

bool AudioSource::bind() {
    if (m_system) return true;
    AudioSystem* system = world().system<AudioSystem>();
    if (!system) return false;
    m_voice = system->attach(*this);
    m_system = system;
    AudioBackend& b = system->backend();
    // Setters called before this point only stored their values, so the new voice is given all of
    // them now.
    b.setClip(m_voice, system->playableOrNull(m_clip));
    b.setVolume(m_voice, m_volume);
    b.setPitch(m_voice, m_pitch);
    b.setLoop(m_voice, m_loop);
    return true;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    m_clip = std::move(clip);
    if (m_system) m_system->backend().setClip(m_voice, m_system->playableOrNull(m_clip));
}

void AudioSource::setVolume(float volume) {
    m_volume = AudioBackend::clampVolume(volume);
    if (m_system) m_system->backend().setVolume(m_voice, m_volume);
}

void AudioSource::setPitch(float pitch) {
    m_pitch = AudioBackend::clampPitch(pitch);
    if (m_system) m_system->backend().setPitch(m_voice, m_pitch);
}

void AudioSource::setLoop(bool loop) {
    m_loop = loop;
    if (m_system) m_system->backend().setLoop(m_voice, m_loop);
}

void AudioSource::play() {
    // bind() comes last, so a source that is inactive or has no clip takes no voice.
    if (!m_clip || !isActiveAndEnabled() || !bind()) return;
    m_system->backend().play(m_voice);
}

void AudioSource::stop() {
    if (m_system) m_system->backend().stop(m_voice);
}

bool AudioSource::isPlaying() const { return m_system && m_system->backend().isPlaying(m_voice); }

// Goes to the system without bind(), so a source used only for one-shots holds no voice. The scale
// is clamped to 0..1 and can only lower the volume: 0.5 scaled by 0.5 gives 0.25, and by 3 stays
// 0.5.
void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    if (auto* system = world().system<AudioSystem>())
        system->playOneShot(clip, m_volume * AudioBackend::clampVolume(volumeScale), m_pitch);
}

void AudioSource::onStart() {
    if (m_playOnStart) play();
}

void AudioSource::onActivate() {
    // The first activation comes before onStart, which plays it then.
    if (m_playOnStart && started()) play();
}

void AudioSource::onDeactivate() { stop(); }

} // namespace engine
