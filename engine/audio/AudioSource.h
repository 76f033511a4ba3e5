#pragma once

#include <memory>

#include "audio/AudioBackend.h"
#include "core/Component.h"

namespace eng {

class AudioClip;

// Plays one clip at a time with its own volume, pitch and loop flag. The voice is taken from the
// current AudioSystem when the object wakes and kept until it is destroyed, so playing, stopping
// and changing settings never allocate. Disabling the component stops the sound.
class AudioSource : public Component {
  public:
    static constexpr float MIN_PITCH = 0.01f;

    AudioSource() = default;
    ~AudioSource() override;

    // Stops the source when the clip changes.
    void SetClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& Clip() const { return _clip; }
    // 0..1 (clamped), applies at once, also while playing.
    float Volume() const { return _volume; }
    void SetVolume(float volume);
    // Playback rate, 1 = normal; at least MIN_PITCH. Applies at once, also while playing.
    float Pitch() const { return _pitch; }
    void SetPitch(float pitch);
    bool Loop() const { return _loop; }
    void SetLoop(bool loop);

    // Plays the clip from its start (restarts a playing source). A source that is not active,
    // or has no clip, stays quiet.
    void Play();
    void Stop();
    // True while the clip plays: its length divided by the pitch after Play, or until Stop.
    bool IsPlaying() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    void ReleaseVoice();

    std::shared_ptr<AudioBackend> _backend;
    VoiceId _voice = NO_VOICE;
    std::shared_ptr<AudioClip> _clip;
    float _volume = 1.0f;
    float _pitch = 1.0f;
    bool _loop = false;
};

}  // namespace eng
