#pragma once

namespace mg::assetgen {

class AssetWriter;

// The slime's layers on a 256 frame whose body circle (radius 114 px) matches the spheres':
// slime_back (the jelly behind what it swallowed), slime_slot (a dimple where a swallowed sphere
// sits), slime_front (the see-through film over them, with its face); and particle_flame, a
// white flame tongue for the burning sphere (tinted by the emitter).
void GenerateBoosterArt(AssetWriter& out);

}  // namespace mg::assetgen
