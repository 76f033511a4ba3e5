#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "async/Cancellation.h"
#include "boot/BaseBoot.h"
#include "common/SoundType.h"
#include "core/Object.h"
#include "shell/audio/SoundData.h"

namespace eng {
class AudioClip;
class AudioSource;
}  // namespace eng

// Plays the short sounds on a fixed pool of sources (the first idle one; none is ever created
// while playing) and loops music drawn at random from the tracks. Volumes come from the player
// record once it is restored.
class AudioController : public BaseBoot {
  public:
    static constexpr float PITCH_MIN = 0.87f;
    static constexpr float PITCH_MAX = 1.13f;

    // The booted controller.
    static inline AudioController* instance = nullptr;

    std::vector<std::shared_ptr<eng::AudioClip>> _musicClips;
    std::vector<SoundData> _soundData;
    std::vector<eng::AudioSource*> _soundSources;
    eng::AudioSource* _musicSource = nullptr;

    // Listens for the restored record, then the base boot, then becomes `instance`.
    eng::Task<void> Boot() override;
    // Pitch is an offset to the normal pitch: the source plays between Pitch + 0.87 and
    // Pitch + 1.13. With every source busy the sound is dropped.
    void PlaySound(SoundType Type, float Pitch);
    // PlaySound on the booted controller; nothing before it booted.
    static void Play(SoundType type, float pitch = 0.0f);
    void SetSoundVolume(float volume);
    void SetMusicVolume(float volume);
    // The record's volumes, then the music.
    void SetVolumel();
    // Starts the music loop: a random track, its length in scaled time, again. A second call
    // restarts the loop rather than running two.
    void PlayMusic();

    void OnDestroy() override;

  private:
    eng::Task<void> MusicLoop(eng::CancellationToken token);

    std::optional<eng::CancellationTokenSource> _music;
};
