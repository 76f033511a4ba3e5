/*
 * Loads balance values from JSON over whatever the object already holds. Two helpers turn arrays
 * into integers or boosters and hand back the caller's fallback when nothing usable is found;
 * single values are read field by field. The shared instance is built on first request, and its
 * read-only and mutable accessors return the same object, so a change through one is seen through
 * the other.
 */
#include "merge/GameBalanceSettings.h"

#include <string>

#include "core/Json.h"
#include "core/Log.h"
#include "core/Resources.h"

namespace {

// Elements that are not integers are skipped, so 10, "x", 30 yields 10 and 30, with the later
// value moved forward. A missing field, a non-array or a list without integers gives the fallback.
std::vector<int> ReadInts(const eng::Json& root, const char* field, std::vector<int> fallback) {
    auto it = root.find(field);
    if (it == root.end() || !it->is_array()) {
        return fallback;
    }
    std::vector<int> out;
    for (const auto& v : *it) {
        if (v.is_number_integer()) {
            out.push_back(v.get<int>());
        }
    }
    return out.empty() ? fallback : out;
}

// A booster may be written as its name or as a number from 0 to BOOSTER_COUNT - 1. Other entries
// are dropped, and the fallback is returned when none remain.
std::vector<Booster> ReadBoosters(const eng::Json& root, const char* field,
                                  std::vector<Booster> fallback) {
    auto it = root.find(field);
    if (it == root.end() || !it->is_array()) {
        return fallback;
    }
    std::vector<Booster> out;
    for (const auto& v : *it) {
        if (v.is_string()) {
            for (int b = 0; b < BOOSTER_COUNT; ++b) {
                if (v.get<std::string>() == BoosterName(static_cast<Booster>(b))) {
                    out.push_back(static_cast<Booster>(b));
                }
            }
        } else if (v.is_number_integer() && v.get<int>() >= 0 && v.get<int>() < BOOSTER_COUNT) {
            out.push_back(static_cast<Booster>(v.get<int>()));
        }
    }
    return out.empty() ? fallback : out;
}

}  // namespace

bool GameBalanceSettings::LoadJson(std::string_view text) {
    auto root = eng::json::Parse(text);
    if (!root || !root->is_object()) {
        eng::Log::Error("The balance settings are not a JSON object");
        return false;
    }
    auto prices = ReadInts(*root, "BoosterPrices", {});
    // Prices are replaced all together or not at all: a shorter list keeps the old ones and
    // loading goes on, while extra entries are ignored.
    if (prices.size() >= BoosterPrices.size()) {
        for (std::size_t i = 0; i < BoosterPrices.size(); ++i) {
            BoosterPrices[i] = prices[i];
        }
    } else {
        eng::Log::Error("The balance settings need four booster prices");
    }
    eng::json::Read(*root, "DailyAmount", DailyAmount);
    eng::json::Read(*root, "IncomeMultiplier", IncomeMultiplier);
    InterstitialAmount = ReadInts(*root, "InterstitialAmount", InterstitialAmount);
    InterstitialBoosters = ReadBoosters(*root, "InterstitialBoosters", InterstitialBoosters);
    DailyEntryRewardAmount = ReadInts(*root, "DailyEntryRewardAmount", DailyEntryRewardAmount);
    DailyEntryRewardBoosters =
        ReadBoosters(*root, "DailyEntryRewardBoosters", DailyEntryRewardBoosters);
    eng::json::Read(*root, "ComboDivider", ComboDivider);
    eng::json::Read(*root, "ComboTime", ComboTime);
    eng::json::Read(*root, "ComboMaxClamp", ComboMaxClamp);
    eng::json::Read(*root, "BaseHealthAmount", BaseHealthAmount);
    eng::json::Read(*root, "HealthMultiplier", HealthMultiplier);
    eng::json::Read(*root, "BossLevelFrequency", BossLevelFrequency);
    eng::json::Read(*root, "Multiplicity", Multiplicity);
    eng::json::Read(*root, "BossMultiplier", BossMultiplier);
    // The test runs after the fields are assigned, so when it returns false the object already
    // holds the values just read.
    if (IncomeMultiplier == 0 || ComboDivider == 0.0f || Multiplicity == 0) {
        eng::Log::Error(
            "The balance settings need a non-zero IncomeMultiplier, ComboDivider and Multiplicity");
        return false;
    }
    return true;
}

GameBalanceSettings& GameBalanceSettings::MutableShared() {
    // A function-local static is initialised once, even if first calls race. Without the asset the
    // instance keeps the defaults from the class.
    static GameBalanceSettings settings = [] {
        GameBalanceSettings s;
        if (auto text = eng::Resources::LoadText("config/GameBalanceSettings.json")) {
            s.LoadJson(*text);
        } else {
            eng::Log::Error("The balance asset config/GameBalanceSettings.json is missing");
        }
        return s;
    }();
    return settings;
}

const GameBalanceSettings& GameBalanceSettings::Shared() {
    return MutableShared();
}
