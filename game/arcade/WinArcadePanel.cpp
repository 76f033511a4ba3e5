/*
 * Fills the win panel from a reward and runs the two ways out of it. SetBoss stores the reward and
 * ConfigureRewards lays out the coin label and booster slots; Open connects the buttons. Either
 * exit disconnects them, clears the field, waits for the cloud cover, raises the event for the
 * next page and closes the panel. The next-level exit also prepares the level before the cover and
 * raises the session start ahead of the page change.
 */
#include "arcade/WinArcadePanel.h"

#include <string>

#include "core/GameObject.h"
#include "core/Object.h"
#include "blockers/CloudBlocker.h"
#include "merge/SessionsControl.h"
#include "persistence/PlayerRecord.h"
#include "persistence/SaveData.h"
#include "shell/panels/UIStateMachine.h"
#include "ui/Button.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

void WinArcadePanel::SetBoss(bool state, const LevelReward& reward) {
    IsBoss = state;
    if (_defaultLvlText != nullptr) {
        _defaultLvlText->SetActive(!state);
    }
    if (_bossLvlText != nullptr) {
        _bossLvlText->SetActive(state);
    }
    GettedBoosters = reward.Boosters;
    GettedCoins = reward.Coins;
    ConfigureRewards();
}

void WinArcadePanel::ConfigureRewards() {
    if (_coinText != nullptr) {
        _coinText->SetText(std::to_string(GettedCoins));
    }
    // Every slot is hidden first, so boosters from an earlier reward do not stay on screen.
    for (BoosterRewardData& slot : _boostersData) {
        if (slot.Object != nullptr) {
            slot.Object->SetActive(false);
        }
    }
    for (const auto& [kind, amount] : GettedBoosters) {
        for (BoosterRewardData& slot : _boostersData) {
            if (slot.Type != kind) {
                continue;
            }
            if (slot.Object != nullptr) {
                slot.Object->SetActive(true);
            }
            if (slot.CountText != nullptr) {
                std::string count = "X";
                count += std::to_string(amount);
                slot.CountText->SetText(count);
            }
            // The first slot of a kind takes the amount; a kind without a slot is not shown.
            break;
        }
    }
    // Only active slots are placed, so hidden kinds leave no gaps in the row.
    std::vector<eng::ui::RectTransform*> shown;
    for (BoosterRewardData& slot : _boostersData) {
        if (slot.Object != nullptr && slot.Object->ActiveSelf()) {
            if (auto* rect = slot.Object->GetComponent<eng::ui::RectTransform>()) {
                shown.push_back(rect);
            }
        }
    }
    // Centres the row on x = 0 and keeps each slot's own y: with a spacing of 200, three slots
    // stand at -200, 0 and 200, two at -100 and 100. With none shown the loop body, and its size()
    // - 1, is not reached.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const float x =
            _slotSpacing * (static_cast<float>(i) - 0.5f * static_cast<float>(shown.size() - 1));
        shown[i]->SetAnchoredPosition({x, shown[i]->AnchoredPosition().y});
    }
}

eng::Task<void> WinArcadePanel::Open() {
    _listeners.Connect(_nextBtn, [this] { OpenNextLevel().Forget(); });
    _listeners.Connect(_roadmapBtn, [this] { OpenRoadmap().Forget(); });
    co_await BasePanel::Open();
}

eng::Task<void> WinArcadePanel::Close() {
    _listeners.DisconnectAll();
    co_await BasePanel::Close();
}

eng::Task<void> WinArcadePanel::OpenNextLevel() {
    // The panel may be destroyed while the cover plays, so this reference is checked after the
    // wait before members are used again.
    eng::Ref<WinArcadePanel> self(this);
    // One press leads on once.
    _listeners.DisconnectAll();
    // The won level has already moved the record on to the next one.
    const SaveData* record = PlayerRecord::Get();
    // Without a record the level index falls back to 0.
    if (_prepareLevel) {
        _prepareLevel(record != nullptr ? record->CurrentLevel : 0);
    }
    if (_clearField) {
        _clearField();
    }
    if (_bloker != nullptr) {
        co_await _bloker->Show();
    }
    if (!self) {
        co_return;
    }
    // The session start is raised before the game page is asked for.
    if (SessionsControl::OnStartSession.HasSubscribers()) {
        SessionsControl::OnStartSession.Raise(GameType::Arcade);
    }
    if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
        UIStateMachine::OnOpenPanel.Raise(UIState::Game, false);
    }
    co_await Close();
}

eng::Task<void> WinArcadePanel::OpenRoadmap() {
    eng::Ref<WinArcadePanel> self(this);
    _listeners.DisconnectAll();
    if (_clearField) {
        _clearField();
    }
    if (_bloker != nullptr) {
        co_await _bloker->Show();
    }
    if (!self) {
        co_return;
    }
    if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
        UIStateMachine::OnOpenPanel.Raise(UIState::Roadmap, false);
    }
    co_await Close();
}
