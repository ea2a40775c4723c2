/*
 * Deals out backend voices to attached sources, which keep theirs until detached, and to one-shot
 * sounds, whose voices are freed by the system itself. beginFrame advances the backend first and
 * then sweeps the one-shots, so a sound that ended in that step frees its voice in the same frame.
 * Source and system refer to each other, and detach or the destructor cuts that link.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioBackend> backend, Log& log)
    : m_backend(backend ? std::move(backend) : std::make_unique<SilentBackend>()), m_log(log) {}

AudioSystem::~AudioSystem() {
    // Sources that outlive the system keep their settings and make no sound.
    for (AudioSource* s : m_sources) {
        // The voices are not destroyed one by one, since the backend goes too. 0 means no voice:
        // both backends count their ids from 1.
        s->m_system = nullptr;
        s->m_voice = 0;
    }
}

std::unique_ptr<AudioSystem> AudioSystem::createSilent(Log& log) {
    return std::make_unique<AudioSystem>(std::make_unique<SilentBackend>(), log);
}

void AudioSystem::setMasterVolume(float volume) {
    m_masterVolume = AudioBackend::clampVolume(volume);
    m_backend->setMasterVolume(m_masterVolume);
}

std::shared_ptr<const AudioClip> AudioSystem::playableOrNull(const std::shared_ptr<AudioClip>& clip) {
    if (!clip) return nullptr;
    if (clip->playable()) return clip;
    if (m_reportedClips.insert(clip->id()).second)
        m_log.warning("audio: clip '" + clip->name() + "' cannot be played: " + clip->problem());
    return nullptr;
}

void AudioSystem::playOneShot(const std::shared_ptr<AudioClip>& clip, float volume, float pitch) {
    auto playable = playableOrNull(clip);
    if (!playable) return;
    // The clip must be set before play, which does nothing on a voice without one.
    const VoiceId voice = m_backend->createVoice();
    m_backend->setClip(voice, std::move(playable));
    m_backend->setVolume(voice, volume);
    m_backend->setPitch(voice, pitch);
    m_backend->play(voice);
    m_oneShots.push_back(voice);
}

void AudioSystem::beginFrame(World& world) {
    m_backend->update(world.time().unscaledDeltaTime());
    // A one-shot that could not start is not playing either, so it is freed here too.
    std::erase_if(m_oneShots, [&](VoiceId v) {
        if (m_backend->isPlaying(v)) return false;
        m_backend->destroyVoice(v);
        return true;
    });
}

void AudioSystem::objectRemoved(World&, SceneObject& object) {
    for (AudioSource* s : object.getComponents<AudioSource>())
        if (s->m_system == this) detach(*s);
}

VoiceId AudioSystem::attach(AudioSource& source) {
    m_sources.insert(&source);
    return m_backend->createVoice();
}

void AudioSystem::detach(AudioSource& source) {
    // The erase is also the guard: a second detach finds nothing and leaves.
    if (!m_sources.erase(&source)) return;
    m_backend->destroyVoice(source.m_voice);
    source.m_system = nullptr;
    source.m_voice = 0;
}

} // namespace engine
