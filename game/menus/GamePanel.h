#pragma once

#include "common/Booster.h"
#include "common/GameType.h"
#include "shell/panels/BasePanel.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui
class CloudBlocker;
class RatingScreen;

// The in-game panel over the glass: booster buttons, back to the menu, settings, leaderboards
// and the other games.
class GamePanel : public BasePanel {
  public:
    eng::ui::Button* _destroy = nullptr;
    eng::ui::Button* _upgrade = nullptr;
    eng::ui::Button* _reroll = nullptr;
    eng::ui::Button* _slime = nullptr;
    eng::ui::Button* _return = nullptr;
    eng::ui::Button* _settings = nullptr;
    eng::ui::Button* _rating = nullptr;
    eng::ui::Button* _ourGames = nullptr;
    // The cloud cover played before going back to the menu; may be null.
    CloudBlocker* _cloudBlocker = nullptr;
    BasePanel* _settingsScreen = nullptr;
    RatingScreen* _ratingScreen = nullptr;
    BasePanel* _screen = nullptr;
    // The player's coins, kept up to date while the panel is up; optional.
    eng::ui::Text* _coinsText = nullptr;

    // Starts a game of that mode (the session switcher picks it up).
    void SetGameMode(GameType type);
    eng::Task<void> Open() override;
    // Not open: nothing. Otherwise pauses the field (hides it), then fades out.
    eng::Task<void> Close() override;
    eng::Task<void> ReturnToMenu();
    void DestroyBooster();
    void UpgradeBooster();
    void RerollBooster();
    void SlimeBooster();
    void OpenSettings();
    void OpenRating();
    void OpenOurGames();

    // First activation: connects the buttons once.
    void OnEnable() override;
    // Shows the coins when they changed (a booster bought, a reward). 1 to 4 (the pad's
    // shoulders, then its triggers) press the booster buttons, each only while a tap could reach
    // it.
    void Update() override;

  private:
    static void CallBooster(Booster booster);
    void ShowCoins();
    bool _connected = false;
    // The triggers are axes: a press is crossing half-way.
    bool _leftTriggerDown = false;
    bool _rightTriggerDown = false;
    int _shownCoins = -1;

  private:
    eng::Task<void> HoldWhileSettingsOpen();
};
