/*
 * Builds the provider's settings in layers: the struct's defaults, then the JSON resource, then
 * deployment values for key, fill and latency, and last the clamps that hold for every source.
 * Campaigns come from the JSON alone. Showable and Words look up places and translations at each
 * call rather than at load time, so their answers follow the app's current state.
 */
#include "services/house/HouseAdsSettings.h"

#include <algorithm>
#include <optional>

#include "core/DeploymentSettings.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "services/AdTargets.h"
#include "services/ILocalization.h"
#include "services/Services.h"

namespace eng {

bool HouseCampaign::Showable() const {
    return Target.empty() || AdTargets::Knows(Target);
}

// An empty term skips the lookup and gives the fallback. A term without a translation also gives
// the fallback, and appears as written only when no fallback was passed.
std::string HouseCampaign::Words(const std::string& term, std::string_view fallback) {
    if (term.empty()) {
        return std::string(fallback);
    }
    if (std::optional<std::string> text = Services::Localization().TryTranslate(term)) {
        return *text;
    }
    return fallback.empty() ? term : std::string(fallback);
}

bool HouseAdsSettings::LoadJson(std::string_view text) {
    std::optional<Json> root = json::Parse(text);
    // Returning before the first read leaves every field as it was, so Load can carry on with the
    // defaults.
    if (!root || !root->is_object()) {
        Log::Error("The house-ads settings are not a JSON object; the defaults stay");
        return false;
    }
    json::Read(*root, "AppKey", AppKey);
    json::Read(*root, "Fill", Fill);
    json::Read(*root, "LatencyMs", LatencyMs);
    json::Read(*root, "InterstitialSeconds", InterstitialSeconds);
    json::Read(*root, "RewardedSeconds", RewardedSeconds);
    if (root->contains("Campaigns") && (*root)["Campaigns"].is_array()) {
        // An array in the JSON replaces the list instead of adding to it, even when it is empty.
        Campaigns.clear();
        for (const Json& entry : (*root)["Campaigns"]) {
            HouseCampaign campaign;
            if (!entry.is_object() || !json::Read(entry, "Name", campaign.Name) ||
                !json::Read(entry, "Art", campaign.Art)) {
                Log::Warning("A house-ads campaign without a name or art is skipped");
                continue;
            }
            json::Read(entry, "Tagline", campaign.Tagline);
            json::Read(entry, "Target", campaign.Target);
            json::Read(entry, "Button", campaign.Button);
            std::string colour;
            // "#6A4FE0" has 7 characters; the six after the # parse in base 16 to 0x6A4FE0. A
            // string of another length or start leaves the default colour.
            if (json::Read(entry, "Colour", colour) && colour.size() == 7 && colour[0] == '#') {
                campaign.Colour = static_cast<unsigned>(std::stoul(colour.substr(1), nullptr, 16));
            }
            Campaigns.push_back(std::move(campaign));
        }
    }
    return true;
}

HouseAdsSettings HouseAdsSettings::Load() {
    HouseAdsSettings settings;
    if (std::optional<std::string> text = Resources::LoadText(ASSET)) {
        settings.LoadJson(*text);
    } else {
        Log::Warning(std::string("The house-ads settings ") + ASSET + " are missing");
    }
    const DeploymentSettings& deployment = DeploymentSettings::Instance();
    if (std::optional<std::string> key = deployment.Find("ads.app_key")) {
        settings.AppKey = *key;
    }
    if (std::optional<std::string> fill = deployment.Find("ads.fill")) {
        try {
            // stof throws before the assignment, so the warning below reports the value still in
            // force.
            settings.Fill = std::stof(*fill);
        } catch (...) {
            Log::Warning("ads.fill is not a number; the fill stays " +
                         std::to_string(settings.Fill));
        }
    }
    settings.LatencyMs = static_cast<int>(deployment.GetInt("ads.latency_ms", settings.LatencyMs));
    // Clamping comes after both sources are read, so a fill of 1.5 becomes 1 wherever it was set.
    settings.Fill = std::clamp(settings.Fill, 0.0f, 1.0f);
    settings.LatencyMs = std::clamp(settings.LatencyMs, 0, 60000);
    settings.InterstitialSeconds = std::clamp(settings.InterstitialSeconds, 1, 60);
    settings.RewardedSeconds = std::clamp(settings.RewardedSeconds, 1, 120);
    return settings;
}

}  // namespace eng
