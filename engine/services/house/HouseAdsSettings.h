#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace eng {

// What a house ad promotes: its name, a line under it and its button's caption (each a
// localization term, or the text itself where the tables lack it), the art shown, the colour of
// the poster and the place in the app its button opens (AdTargets; empty: the ad has no button).
struct HouseCampaign {
    std::string Name;
    std::string Tagline;
    std::string Art;
    unsigned Colour = 0x6A4FE0;
    std::string Target;
    std::string Button;

    // Without a place, or with one the app named: an ad for another place would lead nowhere.
    bool Showable() const;
    // A term's text in the player's language; the term itself where the tables lack it.
    static std::string Words(const std::string& term, std::string_view fallback = {});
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
