#include "engine/audio/SilentBackend.h"

#include <cmath>

namespace engine {

VoiceId SilentBackend::createVoice() {
    const VoiceId id = m_nextId++;
    m_voices.emplace(id, VoiceState{});
    return id;
}

void SilentBackend::destroyVoice(VoiceId voice) { m_voices.erase(voice); }

SilentBackend::VoiceState* SilentBackend::find(VoiceId voice) {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

const SilentBackend::VoiceState* SilentBackend::state(VoiceId voice) const {
    auto it = m_voices.find(voice);
    return it == m_voices.end() ? nullptr : &it->second;
}

void SilentBackend::setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    if (auto* v = find(voice)) {
        v->playing = false;
        v->position = 0;
        v->clip = clip && clip->playable() ? std::move(clip) : nullptr;
    }
}

void SilentBackend::play(VoiceId voice) {
    if (auto* v = find(voice)) {
        v->position = 0;
        v->playing = v->clip != nullptr;
    }
}

void SilentBackend::stop(VoiceId voice) {
    if (auto* v = find(voice)) {
        v->playing = false;
        v->position = 0;
    }
}

void SilentBackend::setVolume(VoiceId voice, float volume) {
    if (auto* v = find(voice)) v->volume = clampVolume(volume);
}

void SilentBackend::setPitch(VoiceId voice, float pitch) {
    if (auto* v = find(voice)) v->pitch = clampPitch(pitch);
}

void SilentBackend::setLoop(VoiceId voice, bool loop) {
    if (auto* v = find(voice)) v->loop = loop;
}

bool SilentBackend::isPlaying(VoiceId voice) const {
    const auto* v = state(voice);
    return v && v->playing;
}

void SilentBackend::update(float seconds) {
    if (!(seconds > 0) || m_paused) return; // also skips NaN
    for (auto& [id, v] : m_voices) {
        if (!v.playing) continue;
        if (v.loop && !v.clip->ready()) {
            // Never ends, so its clip need not be made just to wrap the position: that waits
            // until something else makes it (headless runs never synthesise the music).
            v.position += static_cast<double>(seconds) * v.pitch;
            continue;
        }
        const double length = v.clip->duration();
        v.position += static_cast<double>(seconds) * v.pitch;
        // Frame times rarely add up exactly (25 x 0.02f falls short of 0.5 s by 1e-8), so the end
        // counts as reached within half a sample.
        const double tolerance = 0.5 / v.clip->sampleRate();
        if (v.position + tolerance < length) continue;
        if (v.loop) {
            v.position = std::fmod(v.position, length);
            if (v.position + tolerance >= length) v.position = 0;
        } else {
            v.playing = false;
            v.position = 0;
        }
    }
}

} // namespace engine
