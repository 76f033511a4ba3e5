#pragma once

namespace mg::assetgen {

class AssetWriter;

// Full-colour items: coin, booster_<Destroy|Upgrade|Reroll|Slime>, star, star_empty, gift, crown,
// trophy, item_lock, chest, chest_open, chest_glass, block, block_crack_<1..3>, roadmap_node_<done|
// current|locked|boss>, roadmap_dot, tutorial_hand, cloud.
void GenerateItems(AssetWriter& out);

}  // namespace mg::assetgen
