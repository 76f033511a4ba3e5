#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// One of the studio's games a house ad promotes: its name, a line under it, the art shown and
// the colour of the poster.
struct HouseCampaign {
    std::string Name;
    std::string Tagline;
    std::string Art;
    unsigned Colour = 0x6A4FE0;
};

// The house-ads provider's settings resource ("config/HouseAds.json"), which the deployment
// settings override: "ads.app_key" (empty: the game starts no ads), "ads.fill" (share of loads
// that get an ad, 0..1), "ads.latency_ms" (time a load takes, real time).
struct HouseAdsSettings {
    static constexpr const char* ASSET = "config/HouseAds.json";

    std::string AppKey;
    float Fill = 1.0f;
    int LatencyMs = 400;
    // Seconds before an interstitial may be closed, and the length of a rewarded video.
    int InterstitialSeconds = 5;
    int RewardedSeconds = 15;
    std::vector<HouseCampaign> Campaigns;

    // Reads the JSON text; unknown or mistyped fields keep their values (logged).
    bool LoadJson(std::string_view text);
    // The resource, then the deployment settings over it.
    static HouseAdsSettings Load();
};

}  // namespace eng
