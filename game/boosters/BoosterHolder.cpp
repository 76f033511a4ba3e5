/*
 * Turns booster requests into uses and keeps the record and labels in step. Boot subscribes to the
 * booster events and to record restores, each of which fills in counts through RegenSave. A button
 * press goes through SelectBooster, which checks the count and either opens the purchase pop-up or
 * notes the use on the input tape and calls Execute. A replay enters through UseRecorded and meets
 * in the same Execute. There the booster acts first, and the record is charged only if it reports
 * success.
 */
#include "boosters/BoosterHolder.h"

#include "common/InputTape.h"

#include <string>

#include "async/Async.h"
#include "boosters/BaseBooster.h"
#include "boosters/BuyPopupScreen.h"
#include "core/Log.h"
#include "core/Object.h"
#include "merge/BaseSession.h"
#include "merge/MergeEvents.h"
#include "persistence/PlayerRecord.h"
#include "merge/SessionsControl.h"
#include "persistence/SaveData.h"
#include "ui/Text.h"

eng::Task<void> BoosterHolder::Boot() {
    eng::Ref<BoosterHolder> self(this);
    Current = this;
    co_await BaseBoot::Boot();
    // The object may have been destroyed during the base boot; subscribing then would leave the
    // events with a dead listener.
    if (!self) {
        co_return;
    }
    OnCallBooster.Subscribe(this, &BoosterHolder::SelectBooster);
    OnUpdateBooster.Subscribe(this, &BoosterHolder::ForceUpdateBoostersData);
    OnRegenBooster.Subscribe(this, &BoosterHolder::RegenSave);
    _subscribed = true;
    if (eng::Event<>* restored = PlayerRecord::OnRestored()) {
        restored->Subscribe(this, &BoosterHolder::RegenSave);
        _restoreSubscribed = true;
        // The modules boot once the record is ready, so the first restore has already passed.
        if (PlayerRecord::Get() != nullptr) {
            RegenSave();
        }
    }
}

void BoosterHolder::OnDestroy() {
    // A newer inventory may have taken Current over, so only its present holder clears it.
    if (Current == this) {
        Current = nullptr;
    }
    if (_subscribed) {
        OnCallBooster.Unsubscribe(this, &BoosterHolder::SelectBooster);
        OnUpdateBooster.Unsubscribe(this, &BoosterHolder::ForceUpdateBoostersData);
        OnRegenBooster.Unsubscribe(this, &BoosterHolder::RegenSave);
    }
    if (eng::Event<>* restored = _restoreSubscribed ? PlayerRecord::OnRestored() : nullptr) {
        restored->Unsubscribe(this, &BoosterHolder::RegenSave);
    }
}

void BoosterHolder::RegenSave() {
    if (PlayerRecord::Get() == nullptr) {
        eng::Log::Error("No player record to keep booster counts in");
        return;
    }
    // Offers a starting count of 3 under each booster's name; boosters sharing a kind share one
    // entry.
    OrderedIntMap map;
    for (const BaseBooster* booster : _boosters) {
        const char* name = BoosterName(booster->CurrentBooster);
        eng::FlowLog::Warning(std::string("Booster ") + name);
        map.TryAdd(name, START_COUNT);
    }
    PlayerRecord::FillBoosters(map);
    RefreshLater().Forget();
}

eng::Task<void> BoosterHolder::RefreshLater() {
    // Nothing awaits this task, so the inventory can be gone when the delay ends.
    eng::Ref<BoosterHolder> self(this);
    co_await eng::async::Delay(REFRESH_DELAY_MS, eng::TimeKind::Scaled);
    if (self) {
        ForceUpdateBoostersData();
    }
}

void BoosterHolder::ForceUpdateBoostersData() {
    const SaveData* record = PlayerRecord::Get();
    if (record == nullptr || !record->BoostersData) {
        return;
    }
    for (BaseBooster* booster : _boosters) {
        const int* count = record->BoostersData->Find(BoosterName(booster->CurrentBooster));
        if (count != nullptr && booster->CountText != nullptr) {
            booster->CountText->SetText(std::to_string(*count));
        }
    }
}

GameType BoosterHolder::RunningMode() const {
    return _sessionsControl != nullptr ? _sessionsControl->CurrentGameType() : GameType::Default;
}

BaseSession* BoosterHolder::RunningSession() const {
    return RunningMode() == GameType::Arcade ? _sessionArcade : _session;
}

void BoosterHolder::SelectBooster(Booster type) {
    // Keeps live presses from mixing with the recorded uses during a replay.
    if (InputTape::IsPlaying()) {
        return;  // a replay uses its boosters through UseRecorded
    }
    _selectedBooster = nullptr;
    for (BaseBooster* booster : _boosters) {
        if (booster->CurrentBooster == type) {
            _selectedBooster = booster;
            break;
        }
    }
    if (_selectedBooster == nullptr) {
        eng::Log::Error("No booster with type " + std::to_string(static_cast<int>(type)));
        ForceUpdateBoostersData();
        return;
    }
    PlayerRecord::Pop();
    const SaveData* record = PlayerRecord::Get();
    if (record == nullptr) {
        eng::Log::Error("No player record: the booster waits for it");
        return;
    }
    if (!record->BoostersData) {
        RegenSave();
    }
    // RegenSave may have just filled the counts, so they are checked again; if there are still
    // none, the press is dropped.
    if (!record->BoostersData) {
        return;
    }
    if (PlayerRecord::BoosterCount(type, START_COUNT) <= 0) {
        if (_buyPopupScreen != nullptr) {
            _buyPopupScreen->Configure(type);
            _buyPopupScreen->Open().Forget();
        }
        ForceUpdateBoostersData();
        return;
    }
    // The tape is told before the booster runs, so a use the booster then refuses has been passed
    // to it too.
    InputTape::UseBooster(type);
    Execute(type);
}

// Skips the count check, the pop-up and the tape. HoldReplayedBooster decides whether the use goes
// ahead.
void BoosterHolder::UseRecorded(Booster type) {
    _selectedBooster = nullptr;
    for (BaseBooster* booster : _boosters) {
        if (booster->CurrentBooster == type) {
            _selectedBooster = booster;
            break;
        }
    }
    if (_selectedBooster == nullptr || PlayerRecord::Get() == nullptr) {
        eng::Log::Error("A replay uses a booster the game cannot: " +
                        std::string(BoosterName(type)));
        return;
    }
    if (!PlayerRecord::Get()->BoostersData) {
        RegenSave();
    }
    if (PlayerRecord::HoldReplayedBooster(type, START_COUNT)) {
        Execute(type);
    }
}

// Expects _selectedBooster to be set, as both callers ensure. The mode is handed over first
// because boosters choose their pool by it.
void BoosterHolder::Execute(Booster type) {
    _selectedBooster->SetCurrentGameMode(RunningMode());
    if (type == Booster::Slime) {
        eng::Ref<BoosterHolder> self(this);
        // The slime finishes later, when it is dropped: the use is charged as soon as it starts,
        // while the forced save waits for the callback. The callback holds a reference instead of
        // a bare pointer because the inventory may be gone by then.
        if (_selectedBooster->ExecuteBooster([self] {
                if (BoosterHolder* holder = self.Get()) {
                    holder->SaveBoosterCall();
                }
            })) {
            PlayerRecord::UseBooster(type);
        }
    } else if (_selectedBooster->ExecuteBooster()) {
        PlayerRecord::UseBooster(type);
        if (MergeEvents::OnForceSaveRuntime.HasSubscribers()) {
            MergeEvents::OnForceSaveRuntime.Raise();
        }
    }
    // Runs after a refusal as well, so the labels show the record's counts either way.
    ForceUpdateBoostersData();
}

void BoosterHolder::SaveBoosterCall() {
    if (BaseSession* session = RunningSession()) {
        // Runs from inside this very event: clearing it here leaves the raise to finish safely.
        session->OnSphereDropped.Clear();
    }
    // The record hears of the drop before the field save is raised.
    PlayerRecord::SlimeDropped();
    if (MergeEvents::OnForceSaveRuntime.HasSubscribers()) {
        MergeEvents::OnForceSaveRuntime.Raise();
    }
}
