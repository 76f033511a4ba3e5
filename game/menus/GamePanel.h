#pragma once

#include "common/Booster.h"
#include "common/GameType.h"
#include "shell/panels/BasePanel.h"

namespace eng::ui {
class Button;
}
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

  private:
    static void CallBooster(Booster booster);
    bool _connected = false;

  private:
    eng::Task<void> HoldWhileSettingsOpen();
};
