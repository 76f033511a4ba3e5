#pragma once

#include <memory>

#include "core/FrameSystem.h"

namespace eng {

class AudioBackend;
class AudioClip;

struct AudioSystemDef {
    // Never open a device: every source keeps time silently (headless runs, tests).
    bool Silent = false;
    // The listener's volume, 0..1, scaling every source.
    float MasterVolume = 1.0f;
};

// Owns the sound device and is the listener. Opens the default device, falling back to the
// silent backend (with a warning) when none opens. Add it to the World as a system; the latest
// created is current. Sources made while none exists play silent.
class AudioSystem : public FrameSystem {
  public:
    explicit AudioSystem(const AudioSystemDef& def = {});
    // Uses the given backend (tests, tools).
    AudioSystem(std::shared_ptr<AudioBackend> backend, float masterVolume = 1.0f);
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    static AudioSystem& Current();
    static bool HasCurrent();
    // The backend new sources bind to: the current system's, else a shared silent one.
    static std::shared_ptr<AudioBackend> CurrentBackend();

    bool IsSilent() const;
    AudioBackend& Backend() const { return *_backend; }
    float MasterVolume() const { return _masterVolume; }
    void SetMasterVolume(float volume);
    // Uploads a clip to the device now, so that its first play does no work.
    void Preload(const std::shared_ptr<AudioClip>& clip);

    void OnAfterUpdate() override;

  private:
    std::shared_ptr<AudioBackend> _backend;
    float _masterVolume = 1.0f;
    AudioSystem* _previous = nullptr;
};

}  // namespace eng
