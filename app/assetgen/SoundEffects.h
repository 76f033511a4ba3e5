#pragma once
#include "Synth.h"

#include <string_view>

namespace mg::assetgen {

class AssetWriter;

// The effect of one SoundType name; empty for an unknown name.
synth::Buffer MakeSoundEffect(std::string_view soundType);
// sfx_<SoundType>.wav for every SoundType value.
void GenerateSoundEffects(AssetWriter& out);

}  // namespace mg::assetgen
