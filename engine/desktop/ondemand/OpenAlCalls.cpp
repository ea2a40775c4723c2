// The OpenAL Soft calls of the audio backend, forwarded to the library opened on the first of
// them. A call not listed here fails to link: add it.
#include <AL/al.h>
#include <AL/alc.h>

#include <cstdio>
#include <string>

#include "engine/desktop/ondemand/ForwardedCall.h"

#define AL_CALL(ret, name, params, args) QUORVANE_FORWARD(engine::OnDemandLibrary::openAl(), ret, name, params, args)

// A machine without OpenAL Soft is one without sound, as one without a device: opening the
// device is the first call the backend makes, and it takes the backend's own way on without
// sound (logged there) instead of ending the program. Every later call needs an open device.
ALCdevice* alcOpenDevice(const ALCchar* name) {
    auto& library = engine::OnDemandLibrary::openAl();
    std::string why;
    if (!library.open(why)) {
        std::fprintf(stderr, "[warning] audio: %s could not be loaded (%s)\n", library.soname().c_str(), why.c_str());
        return nullptr;
    }
    static const auto forward = reinterpret_cast<decltype(&alcOpenDevice)>(library.symbol("alcOpenDevice"));
    return forward(name);
}

ALCenum alcGetError(ALCdevice* device) {
    auto& library = engine::OnDemandLibrary::openAl();
    if (!library.isOpen()) return ALC_INVALID_DEVICE;
    static const auto forward = reinterpret_cast<decltype(&alcGetError)>(library.symbol("alcGetError"));
    return forward(device);
}

AL_CALL(ALCboolean, alcCloseDevice, (ALCdevice* device), (device))
AL_CALL(ALCcontext*, alcCreateContext, (ALCdevice* device, const ALCint* attributes), (device, attributes))
AL_CALL(void, alcDestroyContext, (ALCcontext* context), (context))
AL_CALL(ALCboolean, alcMakeContextCurrent, (ALCcontext* context), (context))
AL_CALL(ALCcontext*, alcGetCurrentContext, (void), ())
AL_CALL(void, alcGetIntegerv, (ALCdevice* device, ALCenum param, ALCsizei size, ALCint* values),
        (device, param, size, values))
AL_CALL(const ALCchar*, alcGetString, (ALCdevice* device, ALCenum param), (device, param))
AL_CALL(ALCboolean, alcIsExtensionPresent, (ALCdevice* device, const ALCchar* name), (device, name))
AL_CALL(ALCvoid*, alcGetProcAddress, (ALCdevice* device, const ALCchar* name), (device, name))

AL_CALL(ALenum, alGetError, (void), ())
AL_CALL(void, alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers))
AL_CALL(void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))
AL_CALL(void, alBufferData, (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency),
        (buffer, format, data, size, frequency))
AL_CALL(void, alGenSources, (ALsizei n, ALuint* sources), (n, sources))
AL_CALL(void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))
AL_CALL(void, alSourcePlay, (ALuint source), (source))
AL_CALL(void, alSourceStop, (ALuint source), (source))
AL_CALL(void, alSourcef, (ALuint source, ALenum param, ALfloat value), (source, param, value))
AL_CALL(void, alSource3f, (ALuint source, ALenum param, ALfloat x, ALfloat y, ALfloat z), (source, param, x, y, z))
AL_CALL(void, alSourcei, (ALuint source, ALenum param, ALint value), (source, param, value))
AL_CALL(void, alGetSourcei, (ALuint source, ALenum param, ALint* value), (source, param, value))
AL_CALL(void, alListenerf, (ALenum param, ALfloat value), (param, value))
