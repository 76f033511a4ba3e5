#pragma once

#include <memory>

#include "common/SoundType.h"

namespace eng {
class AudioClip;
}

// Which clip plays for a sound effect.
struct SoundData {
    SoundType Type = SoundType::Tap;
    std::shared_ptr<eng::AudioClip> Clip;
};
