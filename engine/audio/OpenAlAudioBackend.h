#pragma once

#include <memory>
#include <unordered_map>

#include "audio/AudioBackend.h"

namespace eng {

// Sound through OpenAL on the default output device. Voices are OpenAL sources (non-positional);
// each clip is uploaded once into a buffer that lives while the clip does.
class OpenAlAudioBackend : public AudioBackend {
  public:
    // Opens the default device; null, with the reason logged, when none opens.
    static std::unique_ptr<OpenAlAudioBackend> Open();
    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    bool IsSilent() const override { return false; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    void SetClip(VoiceId voice, const std::shared_ptr<AudioClip>& clip) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLooping(VoiceId voice, bool loop) override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    bool IsPlaying(VoiceId voice) const override;
    void SetMasterGain(float gain) override;
    void Preload(const std::shared_ptr<AudioClip>& clip) override;
    void Update() override;

  private:
    struct Device;
    struct Buffer {
        std::weak_ptr<AudioClip> clip;
        unsigned int name = 0;
    };

    explicit OpenAlAudioBackend(std::unique_ptr<Device> device);
    // The device buffer of a clip, uploading it when needed; 0 for a silent or failed clip.
    unsigned int BufferFor(const std::shared_ptr<AudioClip>& clip);
    void SweepBuffers();

    std::unique_ptr<Device> _device;
    std::unordered_map<const AudioClip*, Buffer> _buffers;
    int _framesSinceSweep = 0;
};

}  // namespace eng
