#pragma once

namespace mg::assetgen {

class AssetWriter;

// The glass and its surroundings: glass_back, glass_wall, glass_floor, fail_line, fail_zone,
// spawn_marker, aim_line, next_marker, and the screen backgrounds bg_game, bg_menu, bg_roadmap.
void GenerateGlass(AssetWriter& out);

}  // namespace mg::assetgen
