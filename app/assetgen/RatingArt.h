#pragma once

namespace mg::assetgen {

class AssetWriter;

// The leaderboard's row backgrounds (rating_row, rating_row_self), the medals of the first three
// places (medal_1..3) and the load indicator (loading_spinner).
void GenerateRating(AssetWriter& out);

}  // namespace mg::assetgen
