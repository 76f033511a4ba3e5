/*
 * Drives the two ways out of a lost level. Each button starts a detached task that waits for the
 * curtain, asks for the next panel through a static event and closes this one; Retry also prepares
 * the session beforehand and raises the start event. One busy flag is shared, so a press on either
 * button blocks both.
 */
#include "arcade/FailArcade.h"

#include "arcade/GameArcade.h"
#include "core/Object.h"
#include "blockers/CloudBlocker.h"
#include "persistence/PlayerRecord.h"
#include "merge/SessionsControl.h"
#include "persistence/SaveData.h"
#include "shell/panels/UIStateMachine.h"
#include "ui/Button.h"

void FailArcade::Start() {
    if (_retry != nullptr) {
        _retry->OnClick.Subscribe([this] { Retry().Forget(); });
    }
    if (_return != nullptr) {
        _return->OnClick.Subscribe([this] { Return().Forget(); });
    }
}

eng::Task<void> FailArcade::Retry() {
    // A second press during the curtain would start the level twice.
    if (_busy) {
        co_return;
    }
    _busy = true;
    eng::Ref<FailArcade> self(this);
    const SaveData* record = PlayerRecord::Get();
    const int level = record != nullptr ? record->CurrentLevel : 0;
    if (_gameArcade != nullptr) {
        // The level must be selected before the start event below, because StartSession builds
        // from what SetLevel stored. ClearField also drops the saved spheres, so a retried boss
        // level does not bring them back.
        _gameArcade->SetLevel(level, GameArcade::IsBossLevel(level));
        _gameArcade->ClearField();
    }
    if (_cloudBlocker != nullptr) {
        co_await _cloudBlocker->Show();
    }
    // The panel may be destroyed during the wait, so no member is touched again before this check.
    if (!self) {
        co_return;
    }
    if (SessionsControl::OnStartSession.HasSubscribers()) {
        SessionsControl::OnStartSession.Raise(GameType::Arcade);
    }
    if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
        UIStateMachine::OnOpenPanel.Raise(UIState::Game, false);
    }
    co_await Close();
    _busy = false;
}

eng::Task<void> FailArcade::Return() {
    if (_busy) {
        co_return;
    }
    _busy = true;
    eng::Ref<FailArcade> self(this);
    if (_cloudBlocker != nullptr) {
        co_await _cloudBlocker->Show();
    }
    if (!self) {
        co_return;
    }
    if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
        UIStateMachine::OnOpenPanel.Raise(UIState::Roadmap, false);
    }
    co_await Close();
    _busy = false;
}
