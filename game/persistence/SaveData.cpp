#include "persistence/SaveData.h"

#include "core/Log.h"
#include "persistence/RecordFields.h"

bool SaveData::TryMinusMoney(int price) {
    if (Coins < price) {
        return false;
    }
    Coins -= price;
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

bool SaveData::FromJson(const eng::Json& json, SaveData& out, std::string& error) {
    if (!json.is_object()) {
        error = "a SaveData record must be a JSON object";
        return false;
    }
    SaveData data;
    RecordFields::Read(json, "Record", data.Record);
    RecordFields::Read(json, "DailyRecord", data.DailyRecord);
    RecordFields::Read(json, "DailyRecordDate", data.DailyRecordDate);
    RecordFields::Read(json, "DailyRewardDate", data.DailyRewardDate);
    RecordFields::Read(json, "Coins", data.Coins);
    RecordFields::Read(json, "SoundVolume", data.SoundVolume);
    RecordFields::Read(json, "MusicVolume", data.MusicVolume);
    RecordFields::Read(json, "Language", data.Language);
    RecordFields::Read(json, "TutorCompleted", data.TutorCompleted);
    RecordFields::Read(json, "MenuTutorCompleted", data.MenuTutorCompleted);
    RecordFields::Read(json, "ArcadeTutorCompleted", data.ArcadeTutorCompleted);
    RecordFields::Read(json, "BossTutorCompleted", data.BossTutorCompleted);
    RecordFields::Read(json, "lastInterctDaily", data.lastInterctDaily);
    RecordFields::Read(json, "interactNumDaily", data.interactNumDaily);
    if (const eng::Json* boosters = RecordFields::Field(json, "BoostersData");
        boosters && boosters->is_object()) {
        data.BoostersData.emplace();
        for (const auto& [name, value] : boosters->items()) {
            if (std::optional<int> count = RecordFields::Int(value)) {
                data.BoostersData->TryAdd(name, *count);
            }
        }
    }
    RecordFields::Read(json, "FailCount", data.FailCount);
    RecordFields::Read(json, "IsRated", data.IsRated);
    RecordFields::Read(json, "IsVibro", data.IsVibro);
    RecordFields::Read(json, "IsUseAttempt", data.IsUseAttempt);
    RecordFields::Read(json, "IsUseAttemptArcade", data.IsUseAttemptArcade);
    RecordFields::Read(json, "CurrentLevel", data.CurrentLevel);
    if (const eng::Json* levels = RecordFields::Field(json, "CompletedLevels");
        levels && levels->is_array()) {
        for (const eng::Json& level : *levels) {
            if (std::optional<int> n = RecordFields::Int(level)) {
                data.CompletedLevels.push_back(*n);
            }
        }
    }
    out = std::move(data);
    return true;
}
