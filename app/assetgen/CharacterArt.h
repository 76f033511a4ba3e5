#pragma once

namespace mg::assetgen {

class AssetWriter;

// The cat mascot (mascot_cat, mascot_cat_sad; pivot at the feet) and the arcade boss (boss,
// boss_hit).
void GenerateCharacters(AssetWriter& out);

}  // namespace mg::assetgen
