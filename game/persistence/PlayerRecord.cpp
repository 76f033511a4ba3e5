/*
 * Changes the player record held by LocalSave and tells the rest of the game about it. An
 * operation fetches the record through Edit, which gives null before it is restored, changes it in
 * memory, hands it to Save and then raises its events, so subscribers normally react to a state
 * already passed to the save module. BuyBooster and the slime's use are the exceptions: they raise
 * an event first and are saved later. Booster arithmetic is left to BoosterCounts and the record's
 * OrderedIntMap.
 */
#include "persistence/PlayerRecord.h"

#include <climits>

#include "common/BoosterEvents.h"
#include "common/Calendar.h"
#include "common/MessageEvents.h"
#include "core/Saturating.h"
#include "persistence/BoosterCounts.h"
#include "persistence/LocalSave.h"
#include "persistence/SaveData.h"
#include "platform/Vibration.h"

namespace {

// The pack is deduced from both the event and the values, so the argument types must match the
// event's exactly. The values are copied on entry: a handler that changes the record does not
// alter what later handlers are told.
template <class... Args>
void Tell(eng::Event<Args...>& event, Args... args) {
    if (event.HasSubscribers()) {
        event.Raise(args...);
    }
}

// Returns a reference so that one mapping serves both reading and setting. Default leaves the
// switch and shares the final return with a value outside the enum.
bool& TutorialFlag(SaveData& record, TutorialKind kind) {
    switch (kind) {
        case TutorialKind::Menu:
            return record.MenuTutorCompleted;
        case TutorialKind::Arcade:
            return record.ArcadeTutorCompleted;
        case TutorialKind::Boss:
            return record.BossTutorCompleted;
        case TutorialKind::Default:
            break;
    }
    return record.TutorCompleted;
}

// Arcade has its own flag; every other mode shares IsUseAttempt, the one LostEndlessGame clears.
bool& SecondChanceFlag(SaveData& record, GameType mode) {
    return mode == GameType::Arcade ? record.IsUseAttemptArcade : record.IsUseAttempt;
}

}  // namespace

SaveData* PlayerRecord::Edit() {
    return LocalSave::CurrentRecord();
}

void PlayerRecord::Save(bool cloud) {
    LocalSave::SaveCurrentRecord(cloud);
}

const SaveData* PlayerRecord::Get() {
    return Edit();
}

eng::Event<>* PlayerRecord::OnRestored() {
    return LocalSave::instance != nullptr ? &LocalSave::instance->OnDataRestored : nullptr;
}

bool PlayerRecord::IsVibro() {
    const SaveData* record = Get();
    return record != nullptr && record->IsVibro;
}

void PlayerRecord::Pop() {
    if (IsVibro()) {
        eng::Vibration::Pop();
    }
}

// The pop-up gets the amount asked for while OnCoinsChanged gets the balance: 50 coins on top of
// 200 announce 50 and 250.
void PlayerRecord::GrantCoins(int amount, CoinNotice notice) {
    SaveData* record = Edit();
    if (record == nullptr) {
        return;
    }
    record->Coins = eng::math::SaturatingAdd(record->Coins, amount);
    Save(true);
    Tell(OnCoinsChanged, record->Coins);
    if (notice == CoinNotice::Popup) {
        Tell(MessageEvents::OnGetMoney, amount);
    }
}

void PlayerRecord::GrantMergeCoins(int amount) {
    SaveData* record = Edit();
    if (record == nullptr) {
        return;
    }
    record->Coins = eng::math::SaturatingAdd(record->Coins, amount);
    Save(false);
    Tell(OnCoinsChanged, record->Coins);
}

bool PlayerRecord::BuyBooster(Booster kind, int price) {
    SaveData* record = Edit();
    if (record == nullptr || !record->TryMinusMoney(price)) {
        return false;
    }
    // The payment is not saved here: GrantBooster's save below writes the lower balance and the
    // added booster together. Subscribers to this event run before that booster is counted.
    Tell(OnCoinsChanged, record->Coins);
    GrantBooster(kind, 1, true);
    return true;
}

void PlayerRecord::GrantBooster(Booster kind, int amount, bool announce) {
    SaveData* record = Edit();
    if (record == nullptr) {
        return;
    }
    BoosterCounts::Add(*record, kind, amount);
    Save(true);
    Tell(OnBoosterChanged, kind);
    Tell(BoosterEvents::OnUpdateBooster);
    if (announce) {
        Tell(MessageEvents::OnGetBooster, kind);
    }
}

void PlayerRecord::EnsureBoosters() {
    if (SaveData* record = Edit()) {
        BoosterCounts::Ensure(*record);
    }
}

void PlayerRecord::FillBoosters(const OrderedIntMap& startCounts) {
    SaveData* record = Edit();
    if (record == nullptr) {
        return;
    }
    // Counts already held win over the start counts, so repeating this at each boot does not
    // refill boosters the player has used.
    record->SetBoostersData(startCounts);
    Save(true);
}

int PlayerRecord::BoosterCount(Booster kind, int startCount) {
    SaveData* record = Edit();
    if (record == nullptr || !record->BoostersData) {
        return 0;
    }
    const char* name = BoosterName(kind);
    // TryAdd has to come before the lookup, because operator[] would append a missing name with 0.
    // With a start count of 3, a missing name yields 3, while a name held at 0 stays 0. The added
    // entry is not saved here.
    record->BoostersData->TryAdd(name, startCount);
    return (*record->BoostersData)[name];
}

void PlayerRecord::UseBooster(Booster kind) {
    SaveData* record = Edit();
    if (record == nullptr || !record->BoostersData) {
        return;
    }
    // A name the inventory lacks is appended with 0 and stays there, and the change event is still
    // raised.
    int& count = (*record->BoostersData)[BoosterName(kind)];
    if (count > 0) {
        count -= 1;
    }
    // The slime's lower count stays in memory until SlimeDropped saves it, so the use and the drop
    // are stored together.
    if (kind != Booster::Slime) {
        Save(true);
    }
    Tell(OnBoosterChanged, kind);
}

bool PlayerRecord::HoldReplayedBooster(Booster kind, int startCount) {
    SaveData* record = Edit();
    if (record == nullptr || !record->BoostersData) {
        return false;
    }
    const char* name = BoosterName(kind);
    record->BoostersData->TryAdd(name, startCount);
    int& count = (*record->BoostersData)[name];
    // Does not use up the booster; it only makes sure UseBooster has one to take. A missing name
    // with start count 2 stays at 2 without a save, while a count of 0 becomes 1.
    if (count <= 0) {
        count = 1;
        Save(false);
        Tell(OnBoosterChanged, kind);
    }
    return true;
}

void PlayerRecord::SlimeDropped() {
    Save(true);
}

void PlayerRecord::WatchedDailyCoinsAd(int amount, eng::DateTime when, int watchesToday) {
    SaveData* record = Edit();
    if (record == nullptr) {
        return;
    }
    record->Coins = eng::math::SaturatingAdd(record->Coins, amount);
    // Coins, time and watch number are set before the single save, so the payment is stored
    // together with the watch that earned it.
    record->lastInterctDaily = when;
    record->interactNumDaily = watchesToday;
    Save(true);
    Tell(OnCoinsChanged, record->Coins);
    Tell(MessageEvents::OnGetMoney, amount);
}

void PlayerRecord::TookDailyReward(eng::DateTime when) {
    if (SaveData* record = Edit()) {
        record->DailyRewardDate = when;
        Save(true);
    }
}

PlayerRecord::Bests PlayerRecord::RecordScore(int score, eng::DateTime now) {
    Bests bests;
    SaveData* record = Edit();
    if (record == nullptr) {
        return bests;
    }
    // The first score of a day becomes the daily best even when it is lower: 10 today replaces
    // yesterday's 50. On the same day a score must be strictly higher, so a tie is not announced.
    if (!Calendar::IsToday(record->DailyRecordDate) || score > record->DailyRecord) {
        record->DailyRecord = score;
        record->DailyRecordDate = now;
        Save(true);
        bests.Daily = true;
        Tell(OnDailyRecord, score);
    }
    // Checked apart from the daily best, so one score can set both. With 50 today and 100 overall,
    // 70 sets the daily best alone and 120 sets both.
    if (score > record->Record) {
        record->Record = score;
        Save(true);
        bests.AllTime = true;
        Tell(OnRecord, score);
    }
    return bests;
}

void PlayerRecord::LostEndlessGame() {
    SaveData* record = Edit();
    if (record == nullptr) {
        return;
    }
    record->IsUseAttempt = false;
    record->FailCount = eng::math::SaturatingAdd(record->FailCount, 1);
    Save(true);
}

int PlayerRecord::CurrentLevel() {
    const SaveData* record = Get();
    return record != nullptr ? record->CurrentLevel : 0;
}

void PlayerRecord::CompleteLevel(int coins, const std::map<Booster, int>& boosters) {
    SaveData* record = Edit();
    if (record == nullptr) {
        return;
    }
    // All changes to the record come first, then one save, then the events, so a handler of any of
    // them already sees the coins, the boosters and the next level.
    record->Coins = eng::math::SaturatingAdd(record->Coins, coins);
    for (const auto& [kind, amount] : boosters) {
        BoosterCounts::Add(*record, kind, amount);
    }
    record->IsUseAttemptArcade = false;
    // Copied before CurrentLevel moves on, because the list and OnLevelCompleted need the finished
    // index: finishing 4 lists 4, opens 5 and announces 4.
    const int level = record->CurrentLevel;
    bool known = false;
    for (int done : record->CompletedLevels) {
        known = known || done == level;
    }
    if (!known) {
        record->CompletedLevels.push_back(level);
    }
    // Stays put at the int limit, where adding one would overflow.
    record->CurrentLevel = level == INT_MAX ? level : level + 1;
    Save(true);
    Tell(OnCoinsChanged, record->Coins);
    for (const auto& [kind, amount] : boosters) {
        Tell(OnBoosterChanged, kind);
    }
    // Carries no booster kind, so it is raised once after the per-kind events, even when the level
    // paid no boosters.
    Tell(BoosterEvents::OnUpdateBooster);
    Tell(OnLevelCompleted, level);
}

bool PlayerRecord::SecondChanceTaken(GameType mode) {
    SaveData* record = Edit();
    return record == nullptr || SecondChanceFlag(*record, mode);
}

void PlayerRecord::TakeSecondChance(GameType mode) {
    if (SaveData* record = Edit()) {
        SecondChanceFlag(*record, mode) = true;
    }
    Save(true);
}

bool PlayerRecord::TutorialCompleted(TutorialKind kind) {
    SaveData* record = Edit();
    return record == nullptr || TutorialFlag(*record, kind);
}

bool PlayerRecord::BeginTutorial(TutorialKind kind) {
    SaveData* record = Edit();
    if (record == nullptr || TutorialFlag(*record, kind)) {
        return false;
    }
    // Set at the start, so a second call for the same kind returns false even while the tutorial
    // is still running. FinishTutorial does the saving.
    TutorialFlag(*record, kind) = true;
    return true;
}

void PlayerRecord::FinishTutorial() {
    Save(true);
}

void PlayerRecord::SetMusicVolume(float volume) {
    if (SaveData* record = Edit()) {
        record->SetMusicVolume(volume);
        Save(false);
    }
}

void PlayerRecord::SetSoundVolume(float volume) {
    if (SaveData* record = Edit()) {
        record->SetSoundVolume(volume);
        Save(false);
    }
}

void PlayerRecord::SetVibration(bool on) {
    if (SaveData* record = Edit()) {
        record->IsVibro = on;
        Save(false);
    }
}

void PlayerRecord::SetLanguage(const std::string& code) {
    if (SaveData* record = Edit()) {
        record->Language = code;
        Save(true);
    }
}

void PlayerRecord::SettingsClosed() {
    // Sends the volume and vibration changes to the cloud, which their setters saved only locally.
    Save(true);
}

void PlayerRecord::Rated() {
    if (SaveData* record = Edit()) {
        record->IsRated = true;
        Save(true);
    }
}
