#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "common/Booster.h"

// Balance values: prices, rewards, combo tuning, income divisor and the arcade health curve.
class GameBalanceSettings {
  public:
    std::array<int, BOOSTER_COUNT> BoosterPrices{};
    int DailyAmount = 0;
    int IncomeMultiplier = 0;
    std::vector<int> InterstitialAmount = std::vector<int>(2);
    std::vector<Booster> InterstitialBoosters = std::vector<Booster>(2);
    std::vector<int> DailyEntryRewardAmount = std::vector<int>(2);
    std::vector<Booster> DailyEntryRewardBoosters = std::vector<Booster>(2);
    float ComboDivider = 0.0f;
    int ComboTime = 0;  // milliseconds
    float ComboMaxClamp = 0.0f;
    float BaseHealthAmount = 0.0f;
    float HealthMultiplier = 0.0f;
    float BossLevelFrequency = 0.0f;
    int Multiplicity = 0;
    float BossMultiplier = 0.0f;

    // Reads the balance asset (JSON); unknown or missing fields keep their values.
    bool LoadJson(std::string_view text);
    // The shared instance, loaded from "config/GameBalanceSettings.json" on first use.
    static const GameBalanceSettings& Shared();
    static GameBalanceSettings& MutableShared();
};
