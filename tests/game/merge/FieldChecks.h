#pragma once

#include <ostream>
#include <string_view>

#include "audio/AudioClip.h"
#include "audio/AudioSource.h"
#include "field/FieldLayout.h"
#include "merge/BaseGameConfig.h"
#include "merge/SphereData.h"
#include "shell/audio/AudioController.h"

namespace field_testing {

// Whether a source of the controller is playing the clip of that name right now.
inline bool IsSounding(const AudioController& audio, std::string_view clip) {
    for (const eng::AudioSource* source : audio._soundSources) {
        if (source->IsPlaying() && source->Clip() && source->Clip()->Name() == clip) {
            return true;
        }
    }
    return false;
}

// A sphere's collider radius in world units (the sphere container is not scaled).
inline float RadiusOf(const BaseGameConfig& config, int rank) {
    return config.Spheres[static_cast<std::size_t>(rank)].Scale * FieldLayout::SPHERE_RADIUS;
}

namespace {

// Parameter tables print their case name (gtest finds this next to the cases of each test file).
template <class Case>
requires requires(const Case& c) {
    c.Name;
}
void PrintTo(const Case& c, std::ostream* out) {
    *out << c.Name;
}

}  // namespace
}  // namespace field_testing
