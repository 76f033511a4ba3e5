#pragma once

#include <map>
#include <optional>
#include <string>

#include "common/Booster.h"
#include "common/GameType.h"
#include "core/DateTime.h"
#include "core/Event.h"

class OrderedIntMap;
class SaveData;

// The tutorials whose completion the record keeps.
enum class TutorialKind { Menu, Default, Arcade, Boss };

// How a coin grant is told: the message pop-up ("+50"), or nothing (a merge's coins run in the
// score; the level-complete panel counts its own).
enum class CoinNotice { Popup, Quiet };

// The one owner of the player record's changes. The game reads the record through Get and changes
// it only through these operations, each named by what happened. Each saves by one rule: the
// record is written at once, locally and to the cloud, except where an operation says it is
// written locally (what a player does many times a minute: a merge's coins, a slider's move) or
// later (a tutorial begun is written when it ends, a slime used when it is dropped). Each raises
// its own event. Before the record is restored every operation does nothing (and one that answers
// returns false). Main thread only.
class PlayerRecord {
  public:
    // Every change of the coins, with the new balance.
    static inline eng::Event<int> OnCoinsChanged;
    // A booster count changed (granted, bought or used), with the booster.
    static inline eng::Event<Booster> OnBoosterChanged;
    // An arcade level was completed, with its index.
    static inline eng::Event<int> OnLevelCompleted;
    // A new best score of the day (first) or of all time (second), with the score.
    static inline eng::Event<int> OnDailyRecord;
    static inline eng::Event<int> OnRecord;

    // The record as restored; null before. Read only.
    static const SaveData* Get();
    // Raised once the record is ready (the save module's OnDataRestored); null without a save
    // module.
    static eng::Event<>* OnRestored();
    // Vibration is allowed (a pop is played only then).
    static bool IsVibro();
    // Vibrates "pop" when the record allows it.
    static void Pop();

    // Coins, saturating at the int limit. A merge's coins are written locally.
    static void GrantCoins(int amount, CoinNotice notice);
    static void GrantMergeCoins(int amount);
    // Spends `price` coins on one `kind` booster: nothing changes (false) when the coins do not
    // cover it.
    static bool BuyBooster(Booster kind, int price);
    // Adds `amount` of one booster (the inventory is filled first when the record has none);
    // `announce`: the pop-up names it.
    static void GrantBooster(Booster kind, int amount, bool announce);
    // A record without booster counts asks the inventory to fill them (or starts them empty).
    static void EnsureBoosters();
    // The inventory's boot: names the record lacks get their start count; counts held stay.
    static void FillBoosters(const OrderedIntMap& startCounts);
    // The count of one booster; an inventory without the name gets it with `startCount` first.
    static int BoosterCount(Booster kind, int startCount);
    // One booster was used: its count goes down by one (never below 0). The slime's use is
    // written when the slime is dropped (SlimeDropped), with the field.
    static void UseBooster(Booster kind);
    static void SlimeDropped();
    // A replayed game uses a booster it was recorded using: the player may have bought it during
    // that game, so the count is made at least one first (quietly, locally) and the use always
    // goes through. False without a record or an inventory.
    static bool HoldReplayedBooster(Booster kind, int startCount);

    // The daily coins button paid `amount` after a watched ad; `watchesToday` of them on `when`.
    static void WatchedDailyCoinsAd(int amount, eng::DateTime when, int watchesToday);
    // The daily entry reward was taken (its coins or booster were granted before).
    static void TookDailyReward(eng::DateTime when);

    // A finished game's score: a new best of the day (or the first of a new day) and of all time
    // are kept and announced; says which ones it was.
    struct Bests {
        bool Daily = false;
        bool AllTime = false;
    };
    static Bests RecordScore(int score, eng::DateTime now);
    // The endless game was lost: one more failure counted, the second chance renewed.
    static void LostEndlessGame();
    // The index of the arcade level in play (0 without a record).
    static int CurrentLevel();
    // The arcade level in play was completed and paid `coins` and `boosters` (the panel shows
    // them; no pop-up): it is listed once, the next one opens, the level's second chance is
    // renewed.
    static void CompleteLevel(int coins, const std::map<Booster, int>& boosters);

    // Whether the mode's one second chance was taken (true without a record: then there is no
    // chance to keep track of).
    static bool SecondChanceTaken(GameType mode);
    static void TakeSecondChance(GameType mode);

    // Whether a tutorial was completed (or begun) before; true without a record.
    static bool TutorialCompleted(TutorialKind kind);
    // Marks a tutorial as done once it starts: false when it was before. Written when it ends
    // (FinishTutorial).
    static bool BeginTutorial(TutorialKind kind);
    static void FinishTutorial();

    // Settings. The volumes and the vibration are written locally; the language and the
    // settings panel's close with the cloud.
    static void SetMusicVolume(float volume);
    static void SetSoundVolume(float volume);
    static void SetVibration(bool on);
    static void SetLanguage(const std::string& code);
    static void SettingsClosed();
    // The player went to rate the game.
    static void Rated();

  private:
    static SaveData* Edit();
    static void Save(bool cloud);
};
