/*
 * Plays clips through OpenAL, with one source per voice and one buffer per clip, shared by the
 * voices that play it. Open sets up the device and context. SetClip and Preload then upload
 * samples through BufferFor, which caches buffers by clip address, so Play only starts what is
 * already bound. The cache refers to clips weakly, which lets Update free the buffers of expired
 * ones. Voice calls with NO_VOICE do nothing, so a source that got no voice can be used like any
 * other.
 */
#include "audio/OpenAlAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>

#include "audio/AudioClip.h"
#include "audio/AlsaMessages.h"
#include "core/Log.h"

namespace eng {
namespace {

// Buffers of clips nobody holds any more are freed about once a second, not every frame.
constexpr int SWEEP_EVERY_FRAMES = 60;

// A voice id is the OpenAL source name itself, so no lookup table is needed.
ALuint Source(VoiceId voice) {
    return static_cast<ALuint>(voice);
}

}  // namespace

struct OpenAlAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;

    // The order matters: the context must stop being current before it is destroyed, and the
    // device can close only once its context is gone. The null checks let a half-opened Device
    // clean up when Open returns early.
    ~Device() {
        if (context != nullptr) {
            if (alcGetCurrentContext() == context) {
                alcMakeContextCurrent(nullptr);
            }
            alcDestroyContext(context);
        }
        if (device != nullptr) {
            alcCloseDevice(device);
        }
    }
};

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::Open() {
    auto device = std::make_unique<Device>();
    // Probing devices makes the sound library talk; that belongs in the log, not the terminal.
    AlsaMessages::RouteToLog();
    device->device = alcOpenDevice(nullptr);
    if (device->device == nullptr) {
        Log::Warning("No audio device could be opened; sound is silent");
        return nullptr;
    }
    device->context = alcCreateContext(device->device, nullptr);
    if (device->context == nullptr || alcMakeContextCurrent(device->context) != ALC_TRUE) {
        Log::Warning("The audio device has no usable context; sound is silent");
        return nullptr;
    }
    const ALCchar* name = alcGetString(device->device, ALC_DEVICE_SPECIFIER);
    Log::Info(std::string("Audio device: ") + (name != nullptr ? name : "default"));
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(device)));
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Device> device)
    : _device(std::move(device)) {
    _buffers.reserve(64);
}

OpenAlAudioBackend::~OpenAlAudioBackend() {
    // This body runs before the _device member is destroyed, so the context still exists for these
    // deletes.
    for (auto& [clip, buffer] : _buffers) {
        alDeleteBuffers(1, &buffer.name);
    }
}

VoiceId OpenAlAudioBackend::CreateVoice() {
    // alGetError returns the stored error and clears it, so an older error is dropped here and not
    // blamed on alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR || source == 0) {
        Log::Warning("The audio device has no free voice; this source stays silent");
        return NO_VOICE;
    }
    // The game is 2D: every voice plays at the listener, unattenuated.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    return static_cast<VoiceId>(source);
}

void OpenAlAudioBackend::DestroyVoice(VoiceId voice) {
    if (voice == NO_VOICE) {
        return;
    }
    ALuint source = Source(voice);
    alSourceStop(source);
    alSourcei(source, AL_BUFFER, 0);
    alDeleteSources(1, &source);
}

// Returns the clip's cached buffer, uploading the samples on first use. The result is 0 for a
// null, silent or refused clip, which OpenAL takes as no buffer.
unsigned int OpenAlAudioBackend::BufferFor(const std::shared_ptr<AudioClip>& clip) {
    if (!clip || clip->IsSilent()) {
        return 0;
    }
    auto it = _buffers.find(clip.get());
    if (it != _buffers.end()) {
        if (!it->second.clip.expired()) {
            return it->second.name;
        }
        // A new clip at the address of a freed one: its old buffer is no one's.
        alDeleteBuffers(1, &it->second.name);
        _buffers.erase(it);
    }
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: one second of 44100 Hz stereo has 88200 samples, or 176400 bytes.
    const auto bytes = static_cast<ALsizei>(clip->Samples().size() * sizeof(std::int16_t));
    alBufferData(buffer, format, clip->Samples().data(), bytes, clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        Log::Warning("The audio device refused clip '" + clip->Name() + "'; it plays silent");
        alDeleteBuffers(1, &buffer);
        buffer = 0;
    }
    // A refused clip is remembered too, so it is not offered again on every play.
    _buffers.emplace(clip.get(), Buffer{clip, buffer});
    return buffer;
}

void OpenAlAudioBackend::SetClip(VoiceId voice, const std::shared_ptr<AudioClip>& clip) {
    if (voice == NO_VOICE) {
        return;
    }
    // OpenAL rejects a buffer change on a playing source, so the stop must come first.
    alSourceStop(Source(voice));
    alSourcei(Source(voice), AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
}

void OpenAlAudioBackend::SetGain(VoiceId voice, float gain) {
    if (voice != NO_VOICE) {
        alSourcef(Source(voice), AL_GAIN, gain);
    }
}

void OpenAlAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (voice != NO_VOICE) {
        alSourcef(Source(voice), AL_PITCH, pitch);
    }
}

void OpenAlAudioBackend::SetLooping(VoiceId voice, bool loop) {
    if (voice != NO_VOICE) {
        alSourcei(Source(voice), AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
}

void OpenAlAudioBackend::Play(VoiceId voice) {
    if (voice == NO_VOICE) {
        return;
    }
    ALint buffer = 0;
    alGetSourcei(Source(voice), AL_BUFFER, &buffer);
    // Buffer 0 stands for no clip, a silent one or a refused one, and such a voice is never
    // started.
    if (buffer != 0) {
        alSourcePlay(Source(voice));  // restarts from the beginning when already playing
    }
}

void OpenAlAudioBackend::Stop(VoiceId voice) {
    if (voice != NO_VOICE) {
        alSourceStop(Source(voice));
    }
}

bool OpenAlAudioBackend::IsPlaying(VoiceId voice) const {
    if (voice == NO_VOICE) {
        return false;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(Source(voice), AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

void OpenAlAudioBackend::SetMasterGain(float gain) {
    alListenerf(AL_GAIN, gain);
}

void OpenAlAudioBackend::Preload(const std::shared_ptr<AudioClip>& clip) {
    BufferFor(clip);
}

void OpenAlAudioBackend::SweepBuffers() {
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        // Callers keep a clip alive while it is bound, so the buffer of an expired clip is no
        // longer attached to their voices. OpenAL would refuse to delete an attached one.
        if (it->second.clip.expired()) {
            alDeleteBuffers(1, &it->second.name);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenAlAudioBackend::Update() {
    if (++_framesSinceSweep >= SWEEP_EVERY_FRAMES) {
        _framesSinceSweep = 0;
        SweepBuffers();
    }
}

}  // namespace eng
