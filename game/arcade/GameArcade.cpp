/*
 * Runs one arcade level from its selection to the win panel. SetLevel stores the level's numbers,
 * and StartSession builds either a seeded wall or a boss field from them, so it has to come
 * second. Destroyed blocks then report through a shared static event to CheckCompleted, which
 * hands over to CompletedLevel once the level is beaten. That step pays the reward and opens the
 * win panel, and IsCompleted keeps it from running twice for the same start.
 */
#include "arcade/GameArcade.h"

#include "common/InputTape.h"

#include <string>

#include "arcade/ArcadeBlock.h"
#include "arcade/Boss.h"
#include "arcade/CustomGrid.h"
#include "arcade/SeedList.h"
#include "arcade/TestBlockGenerator.h"
#include "arcade/LevelReward.h"
#include "arcade/WinArcadePanel.h"
#include "async/Async.h"
#include "common/AdvertisementEvents.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "core/SettingsStore.h"
#include "core/Transform.h"
#include "merge/ParticleHandler.h"
#include "persistence/PlayerRecord.h"
#include "merge/PoolHolder.h"
#include "merge/RandomSeed.h"
#include "merge/SessionsControl.h"
#include "persistence/LocalSave.h"
#include "persistence/SaveData.h"
#include "shell/audio/AudioController.h"
#include "shell/panels/LocalizedLabel.h"
#include "shell/panels/RewardBeforeEnd.h"
#include "shell/tutorial/TutorBrain.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace {

void SetScreenState(bool isNotGameScreen) {
    if (AdvertisementEvents::OnSetScreenState.HasSubscribers()) {
        AdvertisementEvents::OnSetScreenState.Raise(isNotGameScreen);
    }
}

// An empty list stands for no saved field: ConfigBossLevel treats it like a missing save and calls
// SetNext instead of restoring spheres.
void ClearSavedField() {
    LocalSave::SaveArcadeSpheresState(std::vector<const ISavedSphere*>{});
}

}  // namespace

void GameArcade::OnDisable() {
    SetScreenState(false);
}

// The event is static, so a subscription left behind would call into a destroyed session. The two
// static pointers are reset only while they still belong to this session, as another one may have
// replaced them.
void GameArcade::OnDestroy() {
    if (_listening) {
        OnBlockDestroy.Unsubscribe(this, &GameArcade::CheckCompleted);
        _listening = false;
    }
    if (particleHandler == _particleHandler) {
        particleHandler = nullptr;
    }
    if (Current == this) {
        Current = nullptr;
    }
    BaseSession::OnDestroy();
}

int GameArcade::GetSeedsCount() {
    if (!_seedsLoaded) {
        // Set before the read, so a missing or malformed list is reported once and not read again.
        // The count then stays 0 and each normal level falls back to a random seed.
        _seedsLoaded = true;
        std::string error;
        std::optional<std::string> text = eng::Resources::LoadText(_currentLvlAsset);
        std::optional<std::vector<int>> list;
        if (!text) {
            error = "missing";
        } else {
            list = SeedList::Parse(*text, error);
        }
        if (list) {
            seeds = std::move(*list);
        } else {
            eng::Log::Error("The level list " + _currentLvlAsset + " is unusable (" + error +
                            "): every level gets a random seed");
        }
    }
    return static_cast<int>(seeds.size());
}

// Only stores the selection; nothing is built until StartSession. Index 5, for example, gives
// ViewLevel 6, which sets the hit points and the label, and DefaultLevel 4, which picks the fifth
// seed because the boss level before it uses none.
void GameArcade::SetLevel(int lvl, bool isBoss) {
    GetSeedsCount();
    ViewLevel = lvl + 1;
    DefaultLevel = DefaultLevelOf(lvl);
    particleHandler = _particleHandler;
    if (_currentLvlText != nullptr) {
        _currentLvlText->SetText(std::to_string(lvl + 1) + " " + LocalizedLabel::Translate("lvl"));
    }
    IsBoss = isBoss;
}

void GameArcade::StartSession() {
    Current = this;
    if (_torBrain != nullptr) {
        _torBrain->ArcadeTutor();
    }
    // Reset before the level is built, since CompletedLevelAsync returns at once while the flag is
    // still set from the last level.
    IsCompleted = false;
    // One subscription however often a level starts.
    if (!_listening) {
        OnBlockDestroy.Subscribe(this, &GameArcade::CheckCompleted);
        _listening = true;
    }
    SetScreenState(true);
    if (AdvertisementEvents::OnShowArcadeStitial.HasSubscribers()) {
        AdvertisementEvents::OnShowArcadeStitial.Raise();
    }
    if (IsBoss) {
        ConfigBossLevel();
    } else {
        ConfigDefaultLevel();
    }
}

// Leaves the emptied refs in CurrentBlocks. ConfigDefaultLevel clears the list itself, and
// CheckCompleted does not read it on a boss level.
void GameArcade::DestroyCurrentBlocks() {
    for (const eng::Ref<ArcadeBlock>& ref : CurrentBlocks) {
        if (ArcadeBlock* block = ref.Get()) {
            // At once: the new level's glass must hold nothing of the last one when it opens.
            eng::GameObject::DestroyImmediate(&block->GetGameObject());
        }
    }
}

void GameArcade::ConfigDefaultLevel() {
    DestroyCurrentBlocks();
    CurrentBlocks.clear();
    for (Boss* boss : _bosses) {
        if (boss != nullptr) {
            boss->GetGameObject().SetActive(false);
        }
    }
    OpenEmptyField("SessionArcade");
    // Past the authored list the seed mixes in the clock: a replay brings it back.
    const int seed = DefaultLevel >= 0 && DefaultLevel < GetSeedsCount()
                         ? seeds[static_cast<std::size_t>(DefaultLevel)]
                         : InputTape::TakeSeed(RandomSeed::Guid());
    SetNext();
    if (_blockGenerator == nullptr) {
        eng::Log::Error("The arcade session has no block generator");
        return;
    }
    GenerateData = _blockGenerator->GenerateBloks(seed, GetLvlHP(ViewLevel));
    WindowData = GenerateData.WindowData;
    // The session keeps its own list of refs beside the grid's: CheckCompleted walks this one to
    // see what still stands.
    CurrentBlocks = GenerateData.Blocks;
    if (_grid != nullptr) {
        _grid->Configure(CurrentBlocks);
        if (WindowData) {
            _grid->SetWindow(*WindowData);
        }
    }
}

void GameArcade::ConfigBossLevel() {
    if (_torBrain != nullptr) {
        _torBrain->BossTutor();
    }
    DestroyCurrentBlocks();
    if (_grid != nullptr) {
        _grid->Clear();
    }
    const int id = GetBossId();
    // GetBossId gives -1 when there are no bosses, and a slot in the list may be null. Either case
    // is logged and the field still opens, but without a boss.
    if (id >= 0 && id < static_cast<int>(_bosses.size()) && _bosses[static_cast<std::size_t>(id)]) {
        _bosses[static_cast<std::size_t>(id)]->Configure(GetLvlHP(ViewLevel));
    } else {
        eng::Log::Error("No boss for level " + std::to_string(ViewLevel));
    }
    OpenEmptyField("SessionArcade");
    std::optional<std::vector<SerializedSphereData>> saved = LocalSave::LoadArcadeSpheresState();
    // Only boss levels restore saved spheres; a normal level starts with an empty glass. The field
    // is opened first so that the spheres go into an emptied one.
    if (saved && !saved->empty()) {
        RestoreSpheres(*saved);
    } else {
        SetNext();
    }
}

int GameArcade::GetLvlHP(int lvl) const {
    return settings != nullptr ? LvlHpFor(*settings, lvl) : 0;
}

int GameArcade::GetBossId() const {
    return BossIdFor(ViewLevel, static_cast<int>(_bosses.size()));
}

// A boss level has no wall to check, so the first destroyed block, the one carrying the boss's hit
// points, completes it. On a normal level one standing block is enough to return. Both an empty
// ref and a block that is marked destroyed but still exists count as gone.
void GameArcade::CheckCompleted() {
    if (!IsBoss) {
        eng::FlowLog::Warning(std::to_string(CurrentBlocks.size()));
        for (const eng::Ref<ArcadeBlock>& ref : CurrentBlocks) {
            // A block already gone at the end of a frame was destroyed before.
            const ArcadeBlock* block = ref.Get();
            if (block != nullptr && !block->IsDestroyed()) {
                return;
            }
        }
    }
    CompletedLevel();
}

void GameArcade::CompletedLevel() {
    CompletedLevelAsync().Forget();
}

eng::Task<void> GameArcade::CompletedLevelAsync() {
    if (IsCompleted) {
        co_return;
    }
    IsCompleted = true;
    if (MergeEvents::OnGameEnded.HasSubscribers()) {
        MergeEvents::OnGameEnded.Raise(GameType::Arcade);
    }
    eng::Ref<GameArcade> self(this);
    // Without this the next boss level would restore the spheres of the level just beaten.
    ClearSavedField();
    if (pool != nullptr) {
        pool->ReturnAll();
    }
    if (IsBoss) {
        const int id = GetBossId();
        if (id >= 0 && id < static_cast<int>(_bosses.size()) &&
            _bosses[static_cast<std::size_t>(id)]) {
            _bosses[static_cast<std::size_t>(id)]->HideBoss().Forget();
        }
    }
    eng::FlowLog::Warning("Completed level");
    // Worked out from the level being completed, before the record moves on to the next.
    const LevelReward reward = LevelReward::For(PlayerRecord::CurrentLevel(), IsBoss);
    // The reward is drawn at random, so it is worked out once and the same value goes to the
    // record and the panel. The record is updated before the boss delay, so leaving during that
    // wait does not lose the progress.
    PlayerRecord::CompleteLevel(reward.Coins, reward.Boosters);
    if (_winPanel != nullptr) {
        _winPanel->SetBoss(IsBoss, reward);
    }
    if (IsBoss) {
        // HideBoss runs alongside, and 3000 ms covers its 2000 ms effect plus the 1 s slide, so
        // the panel does not cover the exit. The session may be destroyed meanwhile, hence the
        // check on self.
        co_await eng::async::Delay(BOSS_WIN_DELAY_MS, eng::TimeKind::Scaled);
        if (!self) {
            co_return;
        }
    }
    if (_winPanel != nullptr) {
        _winPanel->Open().Forget();
        AudioController::Play(SoundType::Win, 0.0f);
        if (_particleHandler != nullptr) {
            _particleHandler->playParticle(_winPanel->GetTransform(), 4);
        }
    }
}

// Goes past CheckCompleted, so blocks may still be standing; IsCompleted still prevents a second
// reward.
void GameArcade::Skiplvl() {
    CompletedLevel();
}

// Leaves the selected level as it is, so a retry may call SetLevel before or after it.
void GameArcade::ClearField() {
    if (pool != nullptr) {
        pool->ReturnAll();
    }
    ClearSavedField();
    if (_grid != nullptr) {
        _grid->Clear();
    }
}

BaseSession::SecondChance GameArcade::SecondChanceRules() const {
    return {GameType::Arcade, "No second-chance panel: the level is lost"};
}
