/*
 * Plays voices through OpenAL, or hands every call to a silent backend when no device or context
 * can be had; exactly one of the two exists after construction. A voice is only a record of
 * settings and borrows an OpenAL source when it is played. Sources return to a free list on a
 * stop, a clip change, the voice's destruction or the first update() after the sound ends, so
 * update() has to be called regularly. Uploaded clips are cached by clip id and dropped once the
 * clip itself is gone. The context is made current before source, buffer or listener calls,
 * because several backends may coexist.
 */
#include "engine/audio/openal/OpenAlBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
// Where there is no alext.h (emscripten's OpenAL), what the backend asks of the extensions it
// looks for first; none of them is present there.
#ifndef ALC_CONNECTED
#define ALC_CONNECTED 0x313
#endif
#ifndef ALC_SOFT_pause_device
using LPALCDEVICEPAUSESOFT = void (*)(ALCdevice*);
using LPALCDEVICERESUMESOFT = void (*)(ALCdevice*);
#endif

#include <cstdio>
#include <map>
#include <unordered_map>
#include <vector>

#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"

namespace engine {

namespace {

// Pads to four digits: 5 becomes "0x0005" and 40963 becomes "0xA003". The longest result, eight
// digits, still fits the buffer.
std::string hex(int code) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(code));
    return text;
}

} // namespace

struct OpenAlBackend::Device {
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        // Also stays set after the sound has ended, until update() collects it, so a non-zero
        // value alone does not mean the voice is sounding.
        ALuint source = 0; // only while playing
        float volume = 1.0f;
        float pitch = 1.0f;
        bool loop = false;
    };
    struct Buffer {
        // Weak, so that the cache does not keep a clip's samples in memory after its last user has
        // let go.
        std::weak_ptr<const AudioClip> clip;
        ALuint buffer = 0; // 0: the upload failed, do not retry
    };

    Log& log;
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    std::string name;
    bool canCheckConnection = false;
    // ALC_SOFT_pause_device, when the device has it.
    LPALCDEVICEPAUSESOFT pause = nullptr;
    LPALCDEVICERESUMESOFT resume = nullptr;
    bool paused = false;
    bool disconnectLogged = false;
    bool sourcesExhaustedLogged = false;
    float masterVolume = 1.0f;
    std::map<VoiceId, Voice> voices;
    VoiceId nextId = 1;
    // Stopped sources without a buffer, kept for reuse by takeSource() and deleted only with the
    // device.
    std::vector<ALuint> freeSources;
    std::unordered_map<std::uint64_t, Buffer> buffers; // by clip id

    explicit Device(Log& l) : log(l) {}

    // The order matters: OpenAL refuses to delete a buffer that a source still uses, so sources
    // are emptied and deleted first. The context must not be current when it is destroyed, and the
    // device can be closed only after its context is gone.
    ~Device() {
        makeCurrent();
        for (auto& [id, v] : voices) releaseSource(v);
        if (!freeSources.empty()) alDeleteSources(static_cast<ALsizei>(freeSources.size()), freeSources.data());
        for (auto& [id, b] : buffers)
            if (b.buffer) alDeleteBuffers(1, &b.buffer);
        if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
    }

    // Several worlds may each hold a device (tests do): OpenAL calls go to the current context.
    void makeCurrent() const {
        if (alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    Voice* find(VoiceId id) {
        auto it = voices.find(id);
        return it == voices.end() ? nullptr : &it->second;
    }

    // Returns the clip's OpenAL buffer, uploading it on first use. A deferred clip is made here if
    // it is not ready, so the first play can take noticeably longer than later ones.
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        auto it = buffers.find(clip->id());
        if (it != buffers.end()) return it->second.buffer;
        // Clears an error left by an earlier call, so that the check below speaks only of this
        // upload.
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const std::vector<std::int16_t> pcm = clip->toPcm16();
        const ALenum format = clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // The size is in bytes: one second of 44100 Hz stereo is 88200 samples, so 176400 bytes.
        alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                     clip->sampleRate());
        if (const ALenum error = alGetError(); error != AL_NO_ERROR) {
            log.warning("audio: clip '" + clip->name() + "' could not be uploaded (OpenAL error " + hex(error) +
                        "); it plays silent");
            if (buffer) alDeleteBuffers(1, &buffer);
            buffer = 0;
        }
        // Failures are stored too, as buffer 0, so a bad clip is logged once and not uploaded
        // again on each play.
        buffers.emplace(clip->id(), Buffer{clip, buffer});
        return buffer;
    }

    // Returns 0 when the device will not give another source; play() then skips the sound.
    ALuint takeSource() {
        if (!freeSources.empty()) {
            const ALuint s = freeSources.back();
            freeSources.pop_back();
            return s;
        }
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
        // Centred, unattenuated: the game's sounds are not placed in space.
        alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
        alSource3f(s, AL_POSITION, 0, 0, 0);
        alSourcef(s, AL_ROLLOFF_FACTOR, 0);
        return s;
    }

    void releaseSource(Voice& v) {
        if (!v.source) return;
        alSourceStop(v.source);
        // Detaching the buffer lets update() delete it later, and leaves the source ready for
        // another clip.
        alSourcei(v.source, AL_BUFFER, 0);
        freeSources.push_back(v.source);
        v.source = 0;
        // A source is free again, so running out another time is worth a new warning.
        sourcesExhaustedLogged = false;
    }

    static bool sourcePlaying(ALuint source) {
        if (!source) return false;
        ALint state = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_PLAYING;
    }

    void play(Voice& v) {
        if (!v.clip) return;
        // The buffer comes first, so a clip that cannot be uploaded never takes a source from the
        // others.
        const ALuint buffer = bufferFor(v.clip);
        if (!buffer) return;
        if (!v.source) v.source = takeSource();
        if (!v.source) {
            if (!sourcesExhaustedLogged)
                log.warning("audio: the device has no free source for '" + v.clip->name() + "' (" +
                            std::to_string(voices.size()) + " voices); sounds are skipped until one ends");
            sourcesExhaustedLogged = true;
            return;
        }
        alSourceStop(v.source); // a buffer can only be set on a stopped source
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(buffer));
        // A reused source still carries the settings of its previous voice, so all of them are
        // written before it starts.
        alSourcef(v.source, AL_GAIN, v.volume);
        alSourcef(v.source, AL_PITCH, v.pitch);
        alSourcei(v.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        alSourcePlay(v.source);
    }

    void update() {
        // Ended voices give up their sources before the buffers are looked at, so a buffer deleted
        // below is no longer attached to one.
        for (auto& [id, v] : voices)
            if (v.source && !sourcePlaying(v.source)) releaseSource(v);
        // Every voice holds its clip, so a clip that is gone has no source playing its buffer.
        std::erase_if(buffers, [](auto& entry) {
            if (!entry.second.clip.expired()) return false;
            if (entry.second.buffer) alDeleteBuffers(1, &entry.second.buffer);
            return true;
        });
        if (canCheckConnection && !disconnectLogged) {
            ALCint connected = ALC_TRUE;
            alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
            if (!connected) {
                log.warning("audio: the device '" + name + "' was disconnected; the game goes on without sound");
                disconnectLogged = true;
            }
        }
    }
};

// Failure is not reported to the caller: each early return leaves a silent backend in place, so
// the other methods work either way.
OpenAlBackend::OpenAlBackend(Log& log) {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        log.warning("audio: no audio device could be opened (OpenAL error " + hex(alcGetError(nullptr)) +
                    "); the game goes on without sound");
        m_silent = std::make_unique<SilentBackend>();
        return;
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context) {
        log.warning("audio: the audio device has no usable context (OpenAL error " + hex(alcGetError(device)) +
                    "); the game goes on without sound");
        // The error code has to be read before this, as it belongs to the device being closed.
        alcCloseDevice(device);
        m_silent = std::make_unique<SilentBackend>();
        return;
    }
    m_al = std::make_unique<Device>(log);
    m_al->device = device;
    m_al->context = context;
    m_al->makeCurrent();
    const ALCchar* name = nullptr;
    if (alcIsExtensionPresent(device, "ALC_ENUMERATE_ALL_EXT")) name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
    if (!name) name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    // A std::string must not be built from a null pointer, so a device without a name gets a
    // placeholder.
    m_al->name = name ? name : "?";
    m_al->canCheckConnection = alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_TRUE;
    if (alcIsExtensionPresent(device, "ALC_SOFT_pause_device") == ALC_TRUE) {
        // Extension functions are not linked directly and have to be looked up at run time.
        // Pausing is used only if both lookups succeed, as a device that could not be resumed
        // would stay mute.
        m_al->pause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device, "alcDevicePauseSOFT"));
        m_al->resume = reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(device, "alcDeviceResumeSOFT"));
    }
    log.info("audio: " + description());
}

OpenAlBackend::~OpenAlBackend() = default;

std::size_t OpenAlBackend::bufferCount() const { return m_al ? m_al->buffers.size() : 0; }

std::string OpenAlBackend::description() const {
    return m_al ? "OpenAL Soft on '" + m_al->name + "'" : "silent (no audio device)";
}

std::size_t OpenAlBackend::voiceCount() const { return m_al ? m_al->voices.size() : m_silent->voiceCount(); }

VoiceId OpenAlBackend::createVoice() {
    if (!m_al) return m_silent->createVoice();
    const VoiceId id = m_al->nextId++;
    m_al->voices.emplace(id, Device::Voice{});
    return id;
}

void OpenAlBackend::destroyVoice(VoiceId voice) {
    if (!m_al) return m_silent->destroyVoice(voice);
    if (auto* v = m_al->find(voice)) {
        m_al->makeCurrent();
        // The source goes back to the pool before the record is erased; afterwards nothing would
        // know its number.
        m_al->releaseSource(*v);
        m_al->voices.erase(voice);
    }
}

void OpenAlBackend::setClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    if (!m_al) return m_silent->setClip(voice, std::move(clip));
    if (auto* v = m_al->find(voice)) {
        m_al->makeCurrent();
        // Releasing the source stops the old sound; the new clip gets one only when play() is
        // called.
        m_al->releaseSource(*v);
        v->clip = clip && clip->playable() ? std::move(clip) : nullptr;
    }
}

void OpenAlBackend::play(VoiceId voice) {
    if (!m_al) return m_silent->play(voice);
    if (auto* v = m_al->find(voice)) {
        m_al->makeCurrent();
        m_al->play(*v);
    }
}

void OpenAlBackend::stop(VoiceId voice) {
    if (!m_al) return m_silent->stop(voice);
    if (auto* v = m_al->find(voice)) {
        m_al->makeCurrent();
        m_al->releaseSource(*v);
    }
}

void OpenAlBackend::setVolume(VoiceId voice, float volume) {
    if (!m_al) return m_silent->setVolume(voice, volume);
    if (auto* v = m_al->find(voice)) {
        // The value is kept even when the voice has no source, and the next play() applies it. A
        // playing source is changed at once.
        v->volume = clampVolume(volume);
        m_al->makeCurrent();
        if (v->source) alSourcef(v->source, AL_GAIN, v->volume);
    }
}

void OpenAlBackend::setPitch(VoiceId voice, float pitch) {
    if (!m_al) return m_silent->setPitch(voice, pitch);
    if (auto* v = m_al->find(voice)) {
        v->pitch = clampPitch(pitch);
        m_al->makeCurrent();
        if (v->source) alSourcef(v->source, AL_PITCH, v->pitch);
    }
}

void OpenAlBackend::setLoop(VoiceId voice, bool loop) {
    if (!m_al) return m_silent->setLoop(voice, loop);
    if (auto* v = m_al->find(voice)) {
        v->loop = loop;
        m_al->makeCurrent();
        if (v->source) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

bool OpenAlBackend::isPlaying(VoiceId voice) const {
    if (!m_al) return m_silent->isPlaying(voice);
    auto it = m_al->voices.find(voice);
    if (it == m_al->voices.end()) return false;
    m_al->makeCurrent();
    // Asks the source itself, so the answer turns false as soon as the sound ends, before update()
    // has collected the source.
    return Device::sourcePlaying(it->second.source);
}

void OpenAlBackend::setMasterVolume(float volume) {
    if (!m_al) return m_silent->setMasterVolume(volume);
    m_al->masterVolume = clampVolume(volume);
    m_al->makeCurrent();
    // The listener's gain multiplies each source's own, so voice volumes stay untouched: a voice
    // at 0.5 under a master of 0.5 is heard at 0.25.
    alListenerf(AL_GAIN, m_al->masterVolume);
}

void OpenAlBackend::update(float seconds) {
    if (!m_al) return m_silent->update(seconds);
    m_al->makeCurrent();
    // The frame time is not needed here, as the device advances its sounds by its own clock.
    m_al->update();
}

void OpenAlBackend::pauseDevice() {
    if (!m_al) return m_silent->pauseDevice();
    if (m_al->paused) return;
    // Set even when the device cannot pause, so devicePaused() reports what was asked for and
    // repeated calls do not repeat the warning.
    m_al->paused = true;
    if (m_al->pause && m_al->resume) m_al->pause(m_al->device);
    else m_al->log.warning("audio: the device '" + m_al->name + "' cannot be paused; it plays on in the background");
}

void OpenAlBackend::resumeDevice() {
    if (!m_al) return m_silent->resumeDevice();
    if (!m_al->paused) return;
    m_al->paused = false;
    if (m_al->pause && m_al->resume) m_al->resume(m_al->device);
}

bool OpenAlBackend::devicePaused() const { return m_al ? m_al->paused : m_silent->devicePaused(); }

} // namespace engine
