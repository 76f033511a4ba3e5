/*
 * Forwards a component's clip, volume, pitch and loop flag to one backend voice, held from Awake
 * until OnDestroy or the destructor. The fields keep the settings whether or not a voice exists,
 * so values set before Awake take effect when it applies them.
 */
#include "audio/AudioSource.h"

#include <algorithm>

#include "audio/AudioClip.h"
#include "audio/AudioSystem.h"

namespace eng {

AudioSource::~AudioSource() {
    ReleaseVoice();
}

void AudioSource::Awake() {
    // Shared ownership keeps this backend alive until the voice is given back, even if the
    // AudioSystem goes first.
    _backend = AudioSystem::CurrentBackend();
    _voice = _backend->CreateVoice();
    _backend->SetGain(_voice, _volume);
    _backend->SetPitch(_voice, _pitch);
    _backend->SetLooping(_voice, _loop);
    _backend->SetClip(_voice, _clip);
}

void AudioSource::OnDisable() {
    if (_backend) {
        _backend->Stop(_voice);
    }
}

void AudioSource::OnDestroy() {
    ReleaseVoice();
}

void AudioSource::ReleaseVoice() {
    // Clearing _backend below makes a second call do nothing, as when the destructor follows
    // OnDestroy.
    if (_backend) {
        _backend->DestroyVoice(_voice);
        _backend.reset();
        _voice = NO_VOICE;
    }
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
    if (clip == _clip) {
        return;
    }
    // The device lets go of the old clip before this source does.
    if (_backend) {
        _backend->SetClip(_voice, clip);
    }
    _clip = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN fails the comparison and so becomes 0 instead of reaching the device.
    _volume = volume > 0.0f ? std::min(volume, 1.0f) : 0.0f;
    if (_backend) {
        _backend->SetGain(_voice, _volume);
    }
}

void AudioSource::SetPitch(float pitch) {
    _pitch = pitch > MIN_PITCH ? pitch : MIN_PITCH;
    if (_backend) {
        _backend->SetPitch(_voice, _pitch);
    }
}

void AudioSource::SetLoop(bool loop) {
    _loop = loop;
    if (_backend) {
        _backend->SetLooping(_voice, _loop);
    }
}

void AudioSource::Play() {
    if (_backend && IsActiveAndEnabled()) {
        _backend->Play(_voice);
    }
}

void AudioSource::Stop() {
    if (_backend) {
        _backend->Stop(_voice);
    }
}

bool AudioSource::IsPlaying() const {
    return _backend && _backend->IsPlaying(_voice);
}

}  // namespace eng
