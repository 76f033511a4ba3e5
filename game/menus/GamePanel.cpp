/*
 * Turns clicks, number keys and pad buttons on the in-game panel into static events that the
 * booster inventory, the sessions and the panel switcher listen to. The panel calls none of those
 * directly, and it skips an event that has no subscribers. Update polls the coin count and the
 * shortcuts, while the coroutines handle leaving for the menu and holding time under the settings.
 * Leaving runs in two stages: the cloud cover plays first, then the switcher is asked for the
 * menu.
 */
#include "menus/GamePanel.h"

#include "async/Async.h"
#include "boot/TimeHold.h"
#include "core/Object.h"

#include "common/BoosterEvents.h"
#include "core/Object.h"
#include "merge/MergeEvents.h"
#include "merge/SessionsControl.h"
#include "blockers/CloudBlocker.h"
#include "shell/panels/UIStateMachine.h"
#include "shell/rating/RatingScreen.h"
#include "input/InputEvents.h"
#include "persistence/PlayerRecord.h"
#include "persistence/SaveData.h"
#include "ui/Button.h"
#include "ui/Navigation.h"
#include "ui/Text.h"

void GamePanel::OnEnable() {
    BasePanel::OnEnable();
    // The panel can be activated many times; subscribing again would make one click fire its
    // handler twice.
    if (_connected) {
        return;
    }
    _connected = true;
    auto connect = [this](eng::ui::Button* button, void (GamePanel::*handler)()) {
        if (button != nullptr) {
            button->OnClick.Subscribe(this, handler);
        }
    };
    connect(_ourGames, &GamePanel::OpenOurGames);
    connect(_destroy, &GamePanel::DestroyBooster);
    connect(_upgrade, &GamePanel::UpgradeBooster);
    connect(_reroll, &GamePanel::RerollBooster);
    connect(_slime, &GamePanel::SlimeBooster);
    if (_return != nullptr) {
        _return->OnClick.Subscribe([this] { ReturnToMenu().Forget(); });
    }
    connect(_settings, &GamePanel::OpenSettings);
    connect(_rating, &GamePanel::OpenRating);
}

void GamePanel::ShowCoins() {
    const SaveData* record = PlayerRecord::Get();
    // The text is rewritten only on a change. The shown value starts at -1, so a balance of 0
    // still gets written the first time.
    if (_coinsText == nullptr || record == nullptr || record->Coins == _shownCoins) {
        return;
    }
    _shownCoins = record->Coins;
    _coinsText->SetText(std::to_string(_shownCoins));
}

void GamePanel::Update() {
    ShowCoins();
    const eng::InputEvents* input = eng::InputEvents::Current();
    if (input == nullptr) {
        return;
    }
    // Pad triggers report a position, not a press, so a press is the frame that passes 0.5.
    // Readings of 0.4, 0.6 and 0.7 give one press, at 0.6; the trigger must fall back to 0.5 or
    // lower before it counts again.
    const bool leftTrigger = input->PadAxisValue(eng::PadAxis::LeftTrigger) > 0.5f;
    const bool rightTrigger = input->PadAxisValue(eng::PadAxis::RightTrigger) > 0.5f;
    const bool pressed[] = {
        input->KeyPressed(eng::KeyCode::Digit1) ||
            input->PadButtonPressed(eng::PadButton::LeftShoulder),
        input->KeyPressed(eng::KeyCode::Digit2) ||
            input->PadButtonPressed(eng::PadButton::RightShoulder),
        input->KeyPressed(eng::KeyCode::Digit3) || (leftTrigger && !_leftTriggerDown),
        input->KeyPressed(eng::KeyCode::Digit4) || (rightTrigger && !_rightTriggerDown),
    };
    // Stored only after the presses are worked out; any earlier and the comparison with the
    // previous frame would never find a crossing.
    _leftTriggerDown = leftTrigger;
    _rightTriggerDown = rightTrigger;
    // Same order as the pressed array: index 0 is key 1 and the destroy button, index 3 is key 4
    // and the slime button.
    eng::ui::Button* buttons[] = {_destroy, _upgrade, _reroll, _slime};
    for (int i = 0; i < 4; ++i) {
        if (pressed[i] && buttons[i] != nullptr && eng::ui::Navigation::IsReachable(*buttons[i])) {
            buttons[i]->Press();
        }
    }
}

void GamePanel::CallBooster(Booster booster) {
    if (BoosterEvents::OnCallBooster.HasSubscribers()) {
        BoosterEvents::OnCallBooster.Raise(booster);
    }
}

void GamePanel::DestroyBooster() {
    CallBooster(Booster::Destroy);
}
void GamePanel::UpgradeBooster() {
    CallBooster(Booster::Upgrade);
}
void GamePanel::RerollBooster() {
    CallBooster(Booster::Reroll);
}
void GamePanel::SlimeBooster() {
    CallBooster(Booster::Slime);
}

void GamePanel::SetGameMode(GameType type) {
    if (SessionsControl::OnStartSession.HasSubscribers()) {
        SessionsControl::OnStartSession.Raise(type);
    }
}

eng::Task<void> GamePanel::Open() {
    co_await BasePanel::Open();
}

eng::Task<void> GamePanel::Close() {
    // A panel still fading in counts as open here, so leaving at that moment also raises both
    // events.
    if (!IsOpen && !IsOpening()) {
        co_return;
    }
    // Listeners hear that the game is being left before the field is paused and before the fade
    // starts.
    if (MergeEvents::OnLeavingGame.HasSubscribers()) {
        MergeEvents::OnLeavingGame.Raise();
    }
    if (SessionsControl::OnPause.HasSubscribers()) {
        SessionsControl::OnPause.Raise(false);
    }
    co_await BasePanel::Close();
}

eng::Task<void> GamePanel::ReturnToMenu() {
    // The panel may be destroyed while the cover plays; the reference then tests false and the
    // coroutine stops before asking for the menu.
    eng::Ref<GamePanel> self(this);
    if (_cloudBlocker != nullptr) {
        co_await _cloudBlocker->Show();
    }
    if (!self) {
        co_return;
    }
    if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
        UIStateMachine::OnOpenPanel.Raise(UIState::Menu, false);
    }
}

void GamePanel::OpenSettings() {
    if (_settingsScreen != nullptr) {
        HoldWhileSettingsOpen().Forget();
    }
}

eng::Task<void> GamePanel::HoldWhileSettingsOpen() {
    eng::Ref<BasePanel> settings(_settingsScreen);
    // Settings already on screen means an earlier call is holding time. Stopping here keeps each
    // Hold paired with one Release.
    if (!settings || settings->GetGameObject().ActiveSelf()) {
        co_return;
    }
    // The field, its clock and its timers stand still while the player is in the settings.
    TimeHold::Hold();
    // With time held, a fade on scaled time would not advance, so the settings fade on unscaled
    // time.
    settings->UnscaledFades = true;
    co_await settings->Open();
    // Polls once a frame until the settings are hidden or destroyed; either way the loop ends and
    // time is released.
    while (settings && settings->GetGameObject().ActiveSelf()) {
        co_await eng::async::NextFrame();
    }
    TimeHold::Release();
}

void GamePanel::OpenRating() {
    if (_ratingScreen != nullptr) {
        _ratingScreen->Open().Forget();
    }
}

void GamePanel::OpenOurGames() {
    if (_screen != nullptr) {
        _screen->Open().Forget();
    }
}
