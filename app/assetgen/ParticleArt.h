#pragma once

namespace mg::assetgen {

class AssetWriter;

// Particle sprites, white or light so emitters can tint them: particle_glow, particle_star,
// particle_spark, particle_slime (green), particle_confetti, particle_ring, particle_puff, fx_rays.
void GenerateParticles(AssetWriter& out);

}  // namespace mg::assetgen
