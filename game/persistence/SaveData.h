#pragma once

#include <optional>
#include <string>
#include <vector>

#include <string_view>

#include "core/DateTime.h"
#include "core/Json.h"
#include "persistence/KeptFields.h"
#include "persistence/OrderedIntMap.h"

// The player record: all progress, stored as JSON under "LocalData" on the device and in the
// cloud. Field names are the JSON keys, written in this order; the values here are those of a
// new record.
class SaveData {
  public:
    // The highest arcade level index a record holds: the level rules compute a level's number
    // in single precision, which stays exact up to 2^24, and the roadmap numbers dots past it.
    static constexpr int MAX_LEVEL = (1 << 24) - 1;
    static constexpr const char* SAVED_AT_KEY = "SavedAtUtc";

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
    // When the record was last saved (UTC), written after the fields above as "SavedAtUtc";
    // absent in records from before it was kept. Breaks ties between the device's and the
    // cloud's copy.
    std::optional<eng::DateTime> SavedAtUtc;
    // Fields of the stored record this build does not know, written back after the rest.
    KeptFields Unknown;

    void SetMusicVolume(float volume) { MusicVolume = volume; }
    void SetSoundVolume(float volume) { SoundVolume = volume; }
    // Subtracts the price and returns true when the coins cover it; otherwise changes nothing.
    bool TryMinusMoney(int price);
    // An absent inventory takes `newData` as it is; otherwise only names it lacks are added,
    // so counts already held are never overwritten. Logs each offered name.
    void SetBoostersData(const OrderedIntMap& newData);

    // The record's JSON: every field by name; dates as round-trip text, the absent inventory as
    // null; then the save time when there is one, then the kept unknown fields.
    eng::Json ToJson() const;

    // How a stored record is read.
    struct Reading {
        // Receives the names of damaged fields.
        std::vector<std::string>* Damaged = nullptr;
        // Keys the text holds more than once: which copy is right cannot be told, so each is
        // damaged and starts from its new value.
        const std::vector<std::string>* Duplicated = nullptr;
        // The language codes the game offers; empty: every code is taken.
        const std::vector<std::string>* Languages = nullptr;
    };
    // Reads a record field by field: a missing or damaged field (wrong type, too large for its
    // type, a duplicate) keeps its new-record value, every other field is kept; unknown fields
    // are kept as they are (`Unknown`). Values out of their range are brought into it, one
    // warning each: a negative count reads as 0, a fraction as its whole part, a volume within
    // 0 to 1, CurrentLevel up to MAX_LEVEL, a language the game does not offer as the new
    // record's. Fails (with the reason) only when `json` is no object.
    static bool FromJson(const eng::Json& json, SaveData& out, std::string& error,
                         const Reading& reading);
    static bool FromJson(const eng::Json& json, SaveData& out, std::string& error,
                         std::vector<std::string>* damaged = nullptr) {
        return FromJson(json, out, error, Reading{damaged});
    }
    // Parses the stored text and reads it, its duplicate keys found first.
    static bool FromText(std::string_view text, SaveData& out, std::string& error, Reading reading);

    bool operator==(const SaveData&) const = default;
};
