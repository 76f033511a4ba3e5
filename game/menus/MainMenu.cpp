/*
 * Runs the main menu and routes the player onward from it. Buttons lead to the roadmap, settings,
 * leaderboards or other games, or start a game by choosing the mode and then asking the panel
 * switcher for the game page. A place requested from outside is kept in one pending slot, which is
 * served at once if the menu is up, or at the end of its next opening. Coroutines that play the
 * cloud cover check that the menu still exists before going on.
 */
#include "menus/MainMenu.h"

#include <string>

#include "common/Calendar.h"
#include "common/MessageEvents.h"
#include "core/Log.h"
#include "core/Object.h"
#include "persistence/PlayerRecord.h"
#include "persistence/SaveData.h"
#include "services/AdTargets.h"
#include "platform/Application.h"
#include "blockers/CloudBlocker.h"
#include "menus/GamePanel.h"
#include "menus/OurGamesScreen.h"
#include "menus/SettingsPanel.h"
#include "shell/panels/UIStateMachine.h"
#include "shell/rating/RatingScreen.h"
#include "shell/tutorial/TutorBrain.h"
#include "ui/Button.h"
#include "ui/Text.h"

void MainMenu::OnEnable() {
    BasePanel::OnEnable();
    // Later activations stop here, since connecting again would double each click and each coin
    // notification.
    if (_connected) {
        return;
    }
    _connected = true;
    eng::Application::SetTargetFrameRate(MENU_FRAME_RATE);
    // Coins granted while the menu is up (a reward, a watched ad) show at once.
    MessageEvents::OnGetMoney.Subscribe(this, &MainMenu::OnCoinsGranted);
    if (_rate != nullptr) {
        _rate->OnClick.Subscribe(this, &MainMenu::OpenRating);
    }
    if (_settings != nullptr) {
        _settings->OnClick.Subscribe(this, &MainMenu::OpenSettings);
    }
    if (_roadMap != nullptr) {
        _roadMap->OnClick.Subscribe([this] { OpenRoadMap().Forget(); });
    }
    if (_play != nullptr) {
        _play->OnClick.Subscribe([this] { PlayDefault().Forget(); });
    }
    if (_playArcade != nullptr) {
        _playArcade->OnClick.Subscribe([this] { PlayArcade().Forget(); });
    }
    if (_ourGamesBtn != nullptr) {
        _ourGamesBtn->OnClick.Subscribe(this, &MainMenu::OpenOurGames);
    }
    // The handler captures this menu, so OnDestroy has to reset it.
    eng::AdTargets::Install({PLACE_ARCADE, PLACE_BOSS, PLACE_DAILY_BOARD, PLACE_BOOSTERS},
                            [this](const std::string& place) { RequestPlace(place); });
}

eng::Task<void> MainMenu::Open() {
    eng::Ref<MainMenu> self(this);
    if (_tutor != nullptr) {
        _tutor->MenuTutor();
    }
    UpdateCoins();
    co_await BasePanel::Open();
    if (!self || !IsOpen) {
        co_return;  // left during its fade-in
    }
    // A requested place takes precedence over the daily reward, which is not offered on this
    // opening.
    if (!_pendingPlace.empty()) {
        OpenPendingPlace();
        co_return;
    }
    const SaveData* record = PlayerRecord::Get();
    // The reward needs a loaded record, a finished tutorial and a last reward not dated today. A
    // stored date later than now does not count as today, so the reward is offered then too.
    if (record != nullptr && _dailyReward != nullptr &&
        !Calendar::IsToday(record->DailyRewardDate) && record->TutorCompleted) {
        co_await _dailyReward->Open();
    }
}

void MainMenu::OnCoinsGranted(int) {
    UpdateCoins();
}

void MainMenu::OnDestroy() {
    // Both registrations are static and outlive the menu, so leaving them would call into a
    // destroyed object. A menu that was never activated made neither.
    if (_connected) {
        MessageEvents::OnGetMoney.Unsubscribe(this, &MainMenu::OnCoinsGranted);
        eng::AdTargets::Reset();
    }
}

void MainMenu::RequestPlace(const std::string& place) {
    if (place != PLACE_ARCADE && place != PLACE_BOSS && place != PLACE_DAILY_BOARD &&
        place != PLACE_BOOSTERS) {
        eng::Log::Warning("The menu knows no place '" + place + "'");
        return;
    }
    // There is one slot, so a newer request replaces one still waiting.
    _pendingPlace = place;
    // When neither branch applies, for example while the menu is still fading in, the place simply
    // stays pending until Open reaches it.
    if (IsOpen && !IsOpening()) {
        OpenPendingPlace();
    } else if (_gamePanel != nullptr && _gamePanel->IsOpen && !_gamePanel->IsOpening()) {
        // The game is saved as the home button leaves it; the menu opens the place.
        _gamePanel->ReturnToMenu().Forget();
    }
}

void MainMenu::OpenPendingPlace() {
    // The slot is emptied before anything opens, so the same place is not opened again the next
    // time the menu appears.
    const std::string place = std::move(_pendingPlace);
    _pendingPlace.clear();
    // Both arcade places lead to the roadmap, where the level is chosen. The boosters place starts
    // a default game instead, because the booster buttons are on the game panel.
    if (place == PLACE_ARCADE || place == PLACE_BOSS) {
        OpenRoadMap().Forget();
    } else if (place == PLACE_DAILY_BOARD) {
        OpenRating();
    } else if (place == PLACE_BOOSTERS) {
        PlayDefault().Forget();
    }
}

void MainMenu::UpdateCoins() {
    const SaveData* record = PlayerRecord::Get();
    if (_coinsText != nullptr && record != nullptr) {
        _coinsText->SetText(std::to_string(record->Coins));
    }
}

void MainMenu::RequestGame() {
    if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
        UIStateMachine::OnOpenPanel.Raise(UIState::Game, false);
    }
}

eng::Task<void> MainMenu::PlayDefault() {
    eng::Ref<MainMenu> self(this);
    if (_anims != nullptr) {
        co_await _anims->Show();
    }
    if (!self) {
        co_return;
    }
    // The mode is announced before the page is requested, so the session's start event comes ahead
    // of the panel switch.
    if (_gamePanel != nullptr) {
        _gamePanel->SetGameMode(GameType::Default);
    }
    RequestGame();
}

eng::Task<void> MainMenu::PlayArcade() {
    eng::Ref<MainMenu> self(this);
    const SaveData* record = PlayerRecord::Get();
    // Without a record the first level, index 0, is played.
    const int level = record != nullptr ? record->CurrentLevel : 0;
    // The level is handed over before the arcade session is started. Levels count from 0 and every
    // fifth is a boss: index 4 gives (4 + 1) % 5 == 0, while index 5 gives 1.
    if (_gameArcade) {
        _gameArcade(level, IsBossLevel(level));
    }
    if (_anims != nullptr) {
        co_await _anims->Show();
    }
    if (!self) {
        co_return;
    }
    if (_gamePanel != nullptr) {
        _gamePanel->SetGameMode(GameType::Arcade);
    }
    RequestGame();
}

eng::Task<void> MainMenu::OpenRoadMap() {
    eng::Ref<MainMenu> self(this);
    if (_anims != nullptr) {
        co_await _anims->Show();
    }
    if (!self) {
        co_return;
    }
    // Opened directly, not through the switcher, so no panel change is requested here.
    if (_roadmapScreen != nullptr) {
        co_await _roadmapScreen->Open();
    }
}

void MainMenu::OpenSettings() {
    if (_settingsPanel != nullptr) {
        _settingsPanel->Open().Forget();
    }
}

void MainMenu::OpenRating() {
    if (_ratingScreen != nullptr) {
        _ratingScreen->Open().Forget();
    }
}

void MainMenu::OpenOurGames() {
    if (_ourGamesScreen != nullptr) {
        _ourGamesScreen->Open().Forget();
    }
}
