#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/DateTime.h"
#include "core/Json.h"
#include "persistence/OrderedIntMap.h"

// The player record: all progress, stored as JSON under "LocalData" on the device and in the
// cloud. Field names are the JSON keys, written in this order; the values here are those of a
// new record.
class SaveData {
  public:
    int Record = 0;
    int DailyRecord = 0;
    eng::DateTime DailyRecordDate = eng::DateTime::MinValue();
    eng::DateTime DailyRewardDate = eng::DateTime::MinValue();
    int Coins = 200;
    float SoundVolume = 0.5f;
    float MusicVolume = 0.5f;
    std::string Language = "en";
    bool TutorCompleted = false;
    bool MenuTutorCompleted = false;
    bool ArcadeTutorCompleted = false;
    bool BossTutorCompleted = false;
    eng::DateTime lastInterctDaily = eng::DateTime::MinValue();
    int interactNumDaily = 0;
    // Booster counts by booster name; absent until the inventory first fills it.
    std::optional<OrderedIntMap> BoostersData;
    int FailCount = 0;
    bool IsRated = false;
    bool IsVibro = true;
    bool IsUseAttempt = false;
    bool IsUseAttemptArcade = false;
    int CurrentLevel = 0;
    std::vector<int> CompletedLevels;

    void SetMusicVolume(float volume) { MusicVolume = volume; }
    void SetSoundVolume(float volume) { SoundVolume = volume; }
    // Subtracts the price and returns true when the coins cover it; otherwise changes nothing.
    bool TryMinusMoney(int price);
    // An absent inventory takes `newData` as it is; otherwise only names it lacks are added,
    // so counts already held are never overwritten. Logs each offered name.
    void SetBoostersData(const OrderedIntMap& newData);

    // The record's JSON: every field by name; dates as round-trip text, the absent inventory as
    // null.
    eng::Json ToJson() const;
    // Reads a record field by field: a missing or damaged field (wrong type, out of range) keeps
    // its new-record value, every other field is kept; unknown fields are ignored. The names of
    // damaged fields go to `damaged` when given. A negative count or coin total reads as 0
    // (logged). Fails (with the reason) only when `json` is no object.
    static bool FromJson(const eng::Json& json, SaveData& out, std::string& error,
                         std::vector<std::string>* damaged = nullptr);

    bool operator==(const SaveData&) const = default;
};
