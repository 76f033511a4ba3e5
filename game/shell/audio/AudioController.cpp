/*
 * Plays sound effects on a pool of sources and keeps randomly drawn music running. Boot listens
 * for the player record being restored and then publishes the instance that the static Play goes
 * through; until then Play does nothing. A restore calls SetVolumel, which applies the saved
 * volumes and starts MusicLoop anew through PlayMusic. OnDestroy stops the loop and withdraws both
 * the subscription and the instance.
 */
#include "shell/audio/AudioController.h"

#include <cmath>

#include "async/Async.h"
#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "core/Log.h"
#include "core/Random.h"
#include "persistence/PlayerRecord.h"
#include "persistence/SaveData.h"

eng::Task<void> AudioController::Boot() {
    eng::Ref<AudioController> self(this);
    // Subscribed before the wait below, so a restore that comes while the base boot is running is
    // not missed.
    if (eng::Event<>* restored = PlayerRecord::OnRestored()) {
        restored->Subscribe(this, &AudioController::SetVolumel);
    } else {
        eng::Log::Warning("Audio booted without a save module: volumes stay as set with the scene");
    }
    co_await BaseBoot::Boot();
    if (self) {
        instance = this;
    }
}

void AudioController::Play(SoundType type, float pitch) {
    if (instance != nullptr) {
        instance->PlaySound(type, pitch);
    }
}

void AudioController::PlaySound(SoundType Type, float Pitch) {
    eng::AudioSource* source = nullptr;
    // Takes the first idle source; when all are busy the new sound is dropped and none is cut off.
    for (eng::AudioSource* candidate : _soundSources) {
        if (candidate != nullptr && !candidate->IsPlaying()) {
            source = candidate;
            break;
        }
    }
    if (source == nullptr) {
        eng::FlowLog::Warning("No empty audio source");
        return;
    }
    for (const SoundData& data : _soundData) {
        if (data.Type == Type) {
            source->SetClip(data.Clip);
            // A small random shift around the asked pitch keeps repeated sounds from being
            // identical.
            source->SetPitch(eng::CosmeticRandom::Range(Pitch + PITCH_MIN, Pitch + PITCH_MAX));
            source->Play();
            return;
        }
    }
}

void AudioController::SetSoundVolume(float volume) {
    for (eng::AudioSource* source : _soundSources) {
        if (source != nullptr) {
            source->SetVolume(volume);
        }
    }
}

void AudioController::SetMusicVolume(float volume) {
    if (_musicSource != nullptr) {
        _musicSource->SetVolume(volume);
    }
}

void AudioController::SetVolumel() {
    const SaveData* record = PlayerRecord::Get();
    if (record == nullptr) {
        return;
    }
    SetSoundVolume(record->SoundVolume);
    SetMusicVolume(record->MusicVolume);
    PlayMusic();
}

void AudioController::PlayMusic() {
    // Two loops would set clips on the same music source in turn, so the old one is cancelled
    // first. A cancelled token stays cancelled, hence the new source for the next loop.
    if (_music) {
        _music->Cancel();
    }
    _music.emplace();
    MusicLoop(_music->Token()).Forget();
}

eng::Task<void> AudioController::MusicLoop(eng::CancellationToken token) {
    eng::Ref<AudioController> self(this);
    while (!token.IsCancellationRequested()) {
        if (_musicClips.empty() || _musicSource == nullptr) {
            eng::Log::Warning("No music to play");
            co_return;
        }
        const auto& clip = _musicClips[static_cast<std::size_t>(
            eng::CosmeticRandom::Range(0, static_cast<int>(_musicClips.size())))];
        const double seconds = clip ? clip->Length() : 0.0;
        if (seconds <= 0.0) {
            // A track of no length would start again every frame.
            eng::Log::Warning("Music track without length: music stopped");
            co_return;
        }
        _musicSource->SetClip(clip);
        _musicSource->Play();
        // Rounded up so the next track does not cut off the end: 2.0004 seconds wait 2001 ms.
        const int ms = static_cast<int>(std::ceil(seconds * 1000.0));
        // Both cases must end the loop before it goes round, since its next pass reads members of
        // a controller that may be gone.
        if (co_await eng::async::Delay(ms, eng::TimeKind::Scaled, token) ==
                eng::WaitResult::Cancelled ||
            !self) {
            co_return;
        }
    }
}

void AudioController::OnDestroy() {
    if (_music) {
        _music->Cancel();
    }
    if (eng::Event<>* restored = PlayerRecord::OnRestored()) {
        restored->Unsubscribe(this, &AudioController::SetVolumel);
    }
    // Another controller may have booted since and taken the place; it must not be cleared.
    if (instance == this) {
        instance = nullptr;
    }
}
