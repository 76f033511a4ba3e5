#pragma once

#include <vector>

#include "audio/AudioBackend.h"

namespace eng {

// Plays nothing but keeps each voice "playing" for its clip's length divided by its pitch, on
// the engine's unscaled time (a device does not stop with the time scale either), so a pool of
// sources fills and drains the same headless, on the virtual clock and on a device.
class SilentAudioBackend : public AudioBackend {
  public:
    bool IsSilent() const override { return true; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, const std::shared_ptr<AudioClip>& clip) override;
    void SetGain(VoiceId voice, float gain) override {}
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLooping(VoiceId voice, bool loop) override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetMasterGain(float gain) override {}
    void Update() override;

  private:
    struct Voice {
        bool used = false;
        bool playing = false;
        bool loop = false;
        float pitch = 1.0f;
        double clipLength = 0.0;
        // Clip seconds already played at anchorTime; moved whenever the pitch changes.
        double anchorPosition = 0.0;
        double anchorTime = 0.0;
    };

    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    static double Position(const Voice& v);
    static bool StillPlaying(const Voice& v);
    void Reanchor(Voice& v);

    std::vector<Voice> _voices;
    std::vector<VoiceId> _free;
};

}  // namespace eng
