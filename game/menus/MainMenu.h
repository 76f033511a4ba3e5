#pragma once

#include <functional>
#include <string>

#include "shell/panels/BasePanel.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui
class CloudBlocker;
class GamePanel;
class OurGamesScreen;
class RatingScreen;
class SettingsPanel;
class TutorBrain;

// The main menu: coins, the two ways to play, the roadmap, settings, leaderboards and the other
// games; offers the daily reward once a local calendar day.
class MainMenu : public BasePanel {
  public:
    static constexpr int MENU_FRAME_RATE = 120;
    static constexpr int BOSS_EVERY = 5;

    eng::ui::Button* _play = nullptr;
    eng::ui::Button* _playArcade = nullptr;
    eng::ui::Button* _roadMap = nullptr;
    eng::ui::Button* _settings = nullptr;
    eng::ui::Button* _rate = nullptr;
    eng::ui::Button* _ourGamesBtn = nullptr;
    eng::ui::Text* _coinsText = nullptr;
    // The cloud cover played before leaving the menu; may be null.
    CloudBlocker* _anims = nullptr;
    GamePanel* _gamePanel = nullptr;
    // Chooses the arcade level to play (level index, boss level).
    std::function<void(int, bool)> _gameArcade;
    BasePanel* _roadmapScreen = nullptr;
    SettingsPanel* _settingsPanel = nullptr;
    RatingScreen* _ratingScreen = nullptr;
    OurGamesScreen* _ourGamesScreen = nullptr;
    BasePanel* _dailyReward = nullptr;
    // Runs the menu tutorial on the first visit; may be null.
    TutorBrain* _tutor = nullptr;

    // Menu tutorial, coins, fade in; then the daily reward when none was taken today (local
    // calendar date) and the game tutorial is done.
    eng::Task<void> Open() override;
    void UpdateCoins();
    eng::Task<void> PlayDefault();
    eng::Task<void> PlayArcade();
    eng::Task<void> OpenRoadMap();
    void OpenSettings();
    void OpenRating();
    void OpenOurGames();
    // The places of this game an ad or the other-games panel may open.
    static constexpr const char* PLACE_ARCADE = "arcade";
    static constexpr const char* PLACE_BOSS = "boss";
    static constexpr const char* PLACE_DAILY_BOARD = "daily_board";
    static constexpr const char* PLACE_BOOSTERS = "boosters";
    // Opens a place now when the menu is up; from a game, back to the menu first; from anywhere
    // else as soon as the menu opens next. Unknown places are ignored.
    void RequestPlace(const std::string& place);
    const std::string& PendingPlace() const { return _pendingPlace; }
    // The level index that starts a boss level.
    static bool IsBossLevel(int level) { return (level + 1) % BOSS_EVERY == 0; }

    // First activation: the menu's frame rate and the buttons, once.
    void OnEnable() override;
    void OnDestroy() override;

  private:
    void OnCoinsGranted(int amount);
    static void RequestGame();
    void OpenPendingPlace();
    bool _connected = false;
    std::string _pendingPlace;
};
