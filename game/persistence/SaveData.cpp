/*
 * Turns the player record into JSON and back, and makes the two changes that need more than an
 * assignment: paying a price and merging in start booster counts. Stored text enters through
 * FromText, which parses it and finds duplicate keys, and goes on to FromJson, where one
 * FieldReader takes the known fields by name. The reader remembers each name it was asked for, so
 * collecting the unknown fields has to come last. A key written by ToJson needs a matching read in
 * FromJson, or it is taken for an unknown one.
 */
#include "persistence/SaveData.h"

#include <algorithm>
#include <climits>
#include <exception>

#include "core/Log.h"
#include "core/Saturating.h"
#include "persistence/RecordFields.h"

bool SaveData::TryMinusMoney(int price) {
    // Equal is enough: 200 coins pay a price of 200 and leave 0. The check also keeps a positive
    // price from taking the balance below zero. A price of -50 passes for a balance of 200 and
    // raises it to 250. INT_MIN is handled apart because its negation does not fit in an int.
    if (Coins < price) {
        return false;
    }
    // A negative price (a refund) must not wrap a full wallet either.
    Coins = price == INT_MIN ? eng::math::SaturatingAdd(Coins, INT_MAX)
                             : eng::math::SaturatingAdd(Coins, -price);
    return true;
}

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
    // Null stands for an inventory never filled and {} for one that is present but empty. FromJson
    // keeps the two apart, so the difference survives a save and a load.
    eng::Json boosters = nullptr;
    if (BoostersData) {
        boosters = eng::Json::object();
        for (const auto& [name, count] : *BoostersData) {
            boosters[name] = count;
        }
    }
    eng::Json json{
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
    // The key is left out when there is no save time, which FromJson reads back as absent without
    // reporting damage.
    if (SavedAtUtc) {
        json[SAVED_AT_KEY] = SavedAtUtc->ToIsoString();
    }
    Unknown.AppendTo(json);
    return json;
}

namespace {

std::string NumberText(double value) {
    return eng::json::Dump(eng::Json(value));
}

// Reads one field: a missing one keeps its new-record value quietly; one that is there but does
// not read (wrong type, too large, nested garbage, written twice) keeps it too and is listed as
// damaged. Remembers every key it was asked for: the rest of the object is unknown.
class FieldReader {
  public:
    // Both arguments are kept as references, so they must outlive the reader. FromJson passes its
    // own parameters, which do.
    FieldReader(const eng::Json& json, const SaveData::Reading& reading)
        : _json(json), _reading(reading) {}

    // The field's value when it is there once; null when missing or damaged as a duplicate.
    const eng::Json* Take(const char* field) {
        // Noted before the lookup, so a missing or duplicated field counts as known too and
        // Unknown does not pick it up.
        _known.emplace_back(field);
        const eng::Json* value = RecordFields::Field(_json, field);
        if (value != nullptr && IsDuplicated(field)) {
            Damaged(std::string("duplicate ") + field);
            return nullptr;
        }
        return value;
    }

    template <class T>
    void Read(const char* field, T& target) {
        // Take filters out missing and duplicated fields first, so a failed read here can only
        // mean an unusable value. The target then still holds its new-record value.
        if (const eng::Json* value = Take(field); value != nullptr) {
            if (!RecordFields::Read(_json, field, target)) {
                Damaged(field);
            }
        }
    }
    // A whole number; a fraction reads as its whole part (logged).
    void ReadWhole(const char* field, int& target) {
        if (const eng::Json* value = Take(field); value != nullptr) {
            if (std::optional<int> n = Whole(field, *value)) {
                target = *n;
            } else {
                Damaged(field);
            }
        }
    }
    // A count or a coin total can only grow from 0: a negative stored one reads as 0.
    void ReadCount(const char* field, int& target) {
        // The sign check runs on whatever the target holds afterwards: a stored -5 becomes 0,
        // while missing or damaged Coins keep the new record's 200.
        ReadWhole(field, target);
        target = NotNegative(field, target);
    }
    // A volume is a share of the full one.
    void ReadVolume(const char* field, float& target) {
        Read(field, target);
        // A stored 1.5 becomes 1 and -0.2 becomes 0, each with a warning. Such a field is not
        // listed as damaged, since its value could be read.
        if (target < 0.0f || target > 1.0f) {
            const float kept = std::clamp(target, 0.0f, 1.0f);
            OutOfRange(field, NumberText(target), "0 to 1", NumberText(kept));
            target = kept;
        }
    }

    // Static, so that booster counts, which are entries of a nested object and not fields of the
    // record, go through the same rule. 3.7 gives 3 with a warning, 3.0 gives 3 silently, and a
    // value that does not read as an int gives nothing.
    static std::optional<int> Whole(std::string_view field, const eng::Json& value) {
        std::optional<int> n = RecordFields::Int(value);
        if (n && value.is_number_float() && static_cast<double>(*n) != value.get<double>()) {
            eng::Log::Warning("Stored " + std::string(field) + " was " +
                              NumberText(value.get<double>()) + ", not a whole number; read as " +
                              std::to_string(*n));
        }
        return n;
    }
    static int NotNegative(std::string_view field, int value) {
        if (value >= 0) {
            return value;
        }
        eng::Log::Warning("Stored " + std::string(field) + " was negative (" +
                          std::to_string(value) + "); read as 0");
        return 0;
    }
    static void OutOfRange(std::string_view field, const std::string& was, const char* range,
                           const std::string& readAs) {
        eng::Log::Warning("Stored " + std::string(field) + " was " + was + ", outside " + range +
                          "; read as " + readAs);
    }
    void Damaged(std::string field) {
        // The list is optional: without one, damaged fields still fall back to their new-record
        // values but are not reported.
        if (_reading.Damaged != nullptr) {
            _reading.Damaged->push_back(std::move(field));
        }
    }

    // The fields no Take asked for, as they were; a duplicated one starts from nothing, as a
    // duplicated known field does.
    eng::Json Unknown() {
        eng::Json kept = eng::Json::object();
        // Correct only once every known field has been through Take; one asked for later would be
        // kept here as unknown as well.
        for (const auto& [key, value] : _json.items()) {
            if (std::find(_known.begin(), _known.end(), key) != _known.end()) {
                continue;
            }
            if (IsDuplicated(key)) {
                Damaged("duplicate " + key);
                continue;
            }
            kept[key] = value;
        }
        return kept;
    }

  private:
    bool IsDuplicated(std::string_view field) const {
        // The parsed object holds a key once at most, so duplicates can be told only from this
        // list, which FromText makes from the raw text. Without the list no field counts as
        // duplicated.
        const std::vector<std::string>* duplicated = _reading.Duplicated;
        return duplicated != nullptr &&
               std::find(duplicated->begin(), duplicated->end(), field) != duplicated->end();
    }

    const eng::Json& _json;
    const SaveData::Reading& _reading;
    std::vector<std::string> _known;
};

}  // namespace

bool SaveData::FromJson(const eng::Json& json, SaveData& out, std::string& error,
                        const Reading& reading) {
    if (!json.is_object()) {
        error = "a SaveData record must be a JSON object";
        return false;
    }
    // Filled on the side and moved into `out` at the end, so a failed call leaves the caller's
    // record as it was.
    SaveData data;
    FieldReader r(json, reading);
    r.ReadCount("Record", data.Record);
    r.ReadCount("DailyRecord", data.DailyRecord);
    r.Read("DailyRecordDate", data.DailyRecordDate);
    r.Read("DailyRewardDate", data.DailyRewardDate);
    r.ReadCount("Coins", data.Coins);
    r.ReadVolume("SoundVolume", data.SoundVolume);
    r.ReadVolume("MusicVolume", data.MusicVolume);
    r.Read("Language", data.Language);
    // Runs after the read, so it also checks the default left by a missing or damaged Language.
    // Without a list, or with an empty one, any code is accepted.
    if (const std::vector<std::string>* offered = reading.Languages;
        offered != nullptr && !offered->empty() &&
        std::find(offered->begin(), offered->end(), data.Language) == offered->end()) {
        const std::string fresh = SaveData{}.Language;
        eng::Log::Warning("Stored Language \"" + data.Language +
                          "\" is not one the game offers; read as " + fresh);
        data.Language = fresh;
    }
    r.Read("TutorCompleted", data.TutorCompleted);
    r.Read("MenuTutorCompleted", data.MenuTutorCompleted);
    r.Read("ArcadeTutorCompleted", data.ArcadeTutorCompleted);
    r.Read("BossTutorCompleted", data.BossTutorCompleted);
    r.Read("lastInterctDaily", data.lastInterctDaily);
    r.ReadCount("interactNumDaily", data.interactNumDaily);
    if (const eng::Json* boosters = r.Take("BoostersData"); boosters != nullptr) {
        if (boosters->is_object()) {
            // Created even for an empty object, which marks the inventory as present.
            data.BoostersData.emplace();
            for (const auto& [name, value] : boosters->items()) {
                // A stored 2.5 counts as 2 and -3 as 0. A value that does not read is left out of
                // the map and not set to 0, so a later SetBoostersData or BoosterCount can still
                // give that name its start count.
                if (std::optional<int> count = FieldReader::Whole(name, value)) {
                    data.BoostersData->TryAdd(name, FieldReader::NotNegative(name, *count));
                } else {
                    r.Damaged("BoostersData." + name);
                }
            }
        } else if (!boosters->is_null()) {
            r.Damaged("BoostersData");
        }
    }
    r.ReadCount("FailCount", data.FailCount);
    r.Read("IsRated", data.IsRated);
    r.Read("IsVibro", data.IsVibro);
    r.Read("IsUseAttempt", data.IsUseAttempt);
    r.Read("IsUseAttemptArcade", data.IsUseAttemptArcade);
    r.ReadCount("CurrentLevel", data.CurrentLevel);
    // The bound is 16777215: a stored 20000000 is brought down to it, with a warning. Negative
    // values were already raised to 0 by ReadCount.
    if (data.CurrentLevel > MAX_LEVEL) {
        FieldReader::OutOfRange("CurrentLevel", std::to_string(data.CurrentLevel),
                                "the levels there are", std::to_string(MAX_LEVEL));
        data.CurrentLevel = MAX_LEVEL;
    }
    if (const eng::Json* levels = r.Take("CompletedLevels"); levels != nullptr) {
        if (levels->is_array()) {
            // Entries that do not read are dropped and the rest keep their order. The field is
            // reported once, however many were lost: [0, "x", 2] gives 0 and 2 and one damaged
            // name.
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
    if (const eng::Json* saved = r.Take(SAVED_AT_KEY); saved != nullptr) {
        // Only a moment with its zone can be compared with another device's.
        std::optional<eng::DateTime> at = RecordFields::Date(*saved);
        if (at && at->Kind() != eng::DateTimeKind::Unspecified) {
            // Converted to UTC, so times stored with different offsets compare by moment.
            data.SavedAtUtc = at->ToUniversal();
        } else {
            r.Damaged(SAVED_AT_KEY);
        }
    }
    // Must follow the last Take above. It can also add to the damaged list, when an unknown key is
    // duplicated.
    data.Unknown.Set(r.Unknown());
    out = std::move(data);
    return true;
}

bool SaveData::FromText(std::string_view text, SaveData& out, std::string& error, Reading reading) {
    eng::Json json;
    // The parser throws on malformed text; this turns the exception into the false and reason that
    // FromJson also uses for failure.
    try {
        json = eng::Json::parse(text);
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
    const std::vector<std::string> duplicated = eng::json::DuplicateTopLevelKeys(text);
    // Points at a local list, which is enough because FromJson uses it only during the call.
    // `reading` was passed by value, so the caller's copy never holds this pointer, while its
    // Damaged pointer still reaches the caller's list.
    reading.Duplicated = &duplicated;
    return FromJson(json, out, error, reading);
}
