#pragma once

#include <cstdint>
#include <memory>

namespace eng {

class AudioClip;

using VoiceId = std::uint32_t;
inline constexpr VoiceId NO_VOICE = 0;

// What plays sound: a device (OpenAL) or the silent stand-in. A voice is one playing channel,
// created once per AudioSource; nothing here may allocate per play. Main thread only.
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // True when no device plays: voices only keep time.
    virtual bool IsSilent() const = 0;

    // NO_VOICE when the device has no more voices.
    virtual VoiceId CreateVoice() = 0;
    virtual void DestroyVoice(VoiceId voice) = 0;

    // Binds a clip (null: none) and stops the voice. The caller keeps the clip alive while it is
    // bound. Uploads the clip to the device on its first use unless Preload did.
    virtual void SetClip(VoiceId voice, const std::shared_ptr<AudioClip>& clip) = 0;
    // Gain 0..1; pitch is the playback rate (> 0, 1 = normal).
    virtual void SetGain(VoiceId voice, float gain) = 0;
    virtual void SetPitch(VoiceId voice, float pitch) = 0;
    virtual void SetLooping(VoiceId voice, bool loop) = 0;
    // Starts the bound clip from its beginning (restarts a playing voice).
    virtual void Play(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    // True from Play until the clip ran out (never for a looping voice) or Stop. A voice with no
    // clip, or a clip of no length, never plays.
    virtual bool IsPlaying(VoiceId voice) const = 0;

    // Scales every voice (the listener's volume), 0..1.
    virtual void SetMasterGain(float gain) = 0;
    // Uploads a clip ahead of its first play.
    virtual void Preload(const std::shared_ptr<AudioClip>& clip) {}
    // Once per frame: housekeeping only.
    virtual void Update() {}
};

}  // namespace eng
