/*
 * Handles spending and booster merging for the player record and moves the whole record to and
 * from JSON. ToJson writes the fields under the names FromJson looks for, so a field renamed or
 * added in one must follow in the other. FromJson fills a fresh SaveData, using a FieldReader to
 * settle plain fields between the stored value, the new-record value and a damage report, and then
 * replaces `out` in one move. Boosters and completed levels are walked entry by entry, so one bad
 * entry does not cost the rest.
 */
#include "persistence/SaveData.h"

#include <climits>

#include "core/Log.h"
#include "core/Saturating.h"
#include "persistence/RecordFields.h"

// A price equal to the coins is accepted and leaves 0; with 200 coins a price of 50 leaves 150.
// INT_MIN has no positive int counterpart, so negating it would overflow; INT_MAX is added in its
// place.
bool SaveData::TryMinusMoney(int price) {
    if (Coins < price) {
        return false;
    }
    // A negative price (a refund) must not wrap a full wallet either.
    Coins = price == INT_MIN ? eng::math::SaturatingAdd(Coins, INT_MAX)
                             : eng::math::SaturatingAdd(Coins, -price);
    return true;
}

// With {Slime: 3} held and {Slime: 1, Reroll: 2} offered, the result is {Slime: 3, Reroll: 2}. The
// first fill copies the map and returns before the loop, so names are logged only when merging.
void SaveData::SetBoostersData(const OrderedIntMap& newData) {
    if (!BoostersData) {
        BoostersData = newData;
        return;
    }
    for (const auto& [name, count] : newData) {
        eng::Log::Info(name);
        BoostersData->TryAdd(name, count);
    }
}

eng::Json SaveData::ToJson() const {
    // Null stands for an absent inventory, while one that is present but holds no boosters becomes
    // {}. FromJson keeps the two apart, so the difference survives a save.
    eng::Json boosters = nullptr;
    if (BoostersData) {
        boosters = eng::Json::object();
        for (const auto& [name, count] : *BoostersData) {
            boosters[name] = count;
        }
    }
    return eng::Json{
        {"Record", Record},
        {"DailyRecord", DailyRecord},
        {"DailyRecordDate", DailyRecordDate.ToIsoString()},
        {"DailyRewardDate", DailyRewardDate.ToIsoString()},
        {"Coins", Coins},
        {"SoundVolume", RecordFields::WriteFloat(SoundVolume)},
        {"MusicVolume", RecordFields::WriteFloat(MusicVolume)},
        {"Language", Language},
        {"TutorCompleted", TutorCompleted},
        {"MenuTutorCompleted", MenuTutorCompleted},
        {"ArcadeTutorCompleted", ArcadeTutorCompleted},
        {"BossTutorCompleted", BossTutorCompleted},
        {"lastInterctDaily", lastInterctDaily.ToIsoString()},
        {"interactNumDaily", interactNumDaily},
        {"BoostersData", boosters},
        {"FailCount", FailCount},
        {"IsRated", IsRated},
        {"IsVibro", IsVibro},
        {"IsUseAttempt", IsUseAttempt},
        {"IsUseAttemptArcade", IsUseAttemptArcade},
        {"CurrentLevel", CurrentLevel},
        {"CompletedLevels", CompletedLevels},
    };
}

namespace {

// Reads one field: a missing one keeps its new-record value quietly; one that is there but does
// not read (wrong type, out of range, nested garbage) keeps it too and is listed as damaged.
class FieldReader {
  public:
    FieldReader(const eng::Json& json, std::vector<std::string>* damaged)
        : _json(json), _damaged(damaged) {}

    template <class T>
    void Read(const char* field, T& target) {
        // The lookup comes first because RecordFields::Read returns false for a missing field and
        // a damaged one alike. A stored null is present but fits no target type, so it is reported
        // as damaged.
        if (RecordFields::Field(_json, field) != nullptr && !RecordFields::Read(_json, field, target)) {
            Damaged(field);
        }
    }
    // A count or a coin total can only grow from 0: a negative stored one reads as 0.
    void ReadCount(const char* field, int& target) {
        // A failed read leaves the new-record value in `target`, which then passes the sign check:
        // damaged coins stay at 200, while stored coins of -5 become 0 and are logged but not
        // listed as damaged.
        Read(field, target);
        target = NotNegative(field, target);
    }
    static int NotNegative(std::string_view field, int value) {
        if (value >= 0) {
            return value;
        }
        eng::Log::Warning("Stored " + std::string(field) + " was negative (" +
                          std::to_string(value) + "); read as 0");
        return 0;
    }
    void Damaged(std::string field) {
        if (_damaged != nullptr) {
            _damaged->push_back(std::move(field));
        }
    }

  private:
    // Both members are borrowed: the JSON must outlive the reader, and a null `_damaged` means no
    // report is wanted.
    const eng::Json& _json;
    std::vector<std::string>* _damaged;
};

}  // namespace

bool SaveData::FromJson(const eng::Json& json, SaveData& out, std::string& error,
                        std::vector<std::string>* damaged) {
    if (!json.is_object()) {
        error = "a SaveData record must be a JSON object";
        return false;
    }
    // Reading goes into a local record that starts with the new-record values, so `out` keeps its
    // old content when the check above fails. `damaged` is only appended to; names already in it
    // stay.
    SaveData data;
    FieldReader r(json, damaged);
    r.ReadCount("Record", data.Record);
    r.ReadCount("DailyRecord", data.DailyRecord);
    r.Read("DailyRecordDate", data.DailyRecordDate);
    r.Read("DailyRewardDate", data.DailyRewardDate);
    r.ReadCount("Coins", data.Coins);
    r.Read("SoundVolume", data.SoundVolume);
    r.Read("MusicVolume", data.MusicVolume);
    r.Read("Language", data.Language);
    r.Read("TutorCompleted", data.TutorCompleted);
    r.Read("MenuTutorCompleted", data.MenuTutorCompleted);
    r.Read("ArcadeTutorCompleted", data.ArcadeTutorCompleted);
    r.Read("BossTutorCompleted", data.BossTutorCompleted);
    r.Read("lastInterctDaily", data.lastInterctDaily);
    r.ReadCount("interactNumDaily", data.interactNumDaily);
    if (const eng::Json* boosters = RecordFields::Field(json, "BoostersData"); boosters != nullptr) {
        if (boosters->is_object()) {
            // Created even when the object has no entries, so {} reads back as an empty inventory
            // and not an absent one.
            data.BoostersData.emplace();
            for (const auto& [name, value] : boosters->items()) {
                if (std::optional<int> count = RecordFields::Int(value)) {
                    data.BoostersData->TryAdd(name, FieldReader::NotNegative(name, *count));
                } else {
                    r.Damaged("BoostersData." + name);
                }
            }
        } else if (!boosters->is_null()) {
            // Null is what ToJson writes for an absent inventory, so it is no damage. Another type
            // is, and the inventory then stays absent.
            r.Damaged("BoostersData");
        }
    }
    r.ReadCount("FailCount", data.FailCount);
    r.Read("IsRated", data.IsRated);
    r.Read("IsVibro", data.IsVibro);
    r.Read("IsUseAttempt", data.IsUseAttempt);
    r.Read("IsUseAttemptArcade", data.IsUseAttemptArcade);
    r.ReadCount("CurrentLevel", data.CurrentLevel);
    if (const eng::Json* levels = RecordFields::Field(json, "CompletedLevels"); levels != nullptr) {
        if (levels->is_array()) {
            // Unreadable levels are dropped and the field is listed once, however many were lost:
            // [1, "x", 3] gives 1 and 3 and a single "CompletedLevels".
            bool lost = false;
            for (const eng::Json& level : *levels) {
                if (std::optional<int> n = RecordFields::Int(level)) {
                    data.CompletedLevels.push_back(*n);
                } else {
                    lost = true;
                }
            }
            if (lost) {
                r.Damaged("CompletedLevels");
            }
        } else {
            r.Damaged("CompletedLevels");
        }
    }
    out = std::move(data);
    return true;
}
