#pragma once

#include <functional>

#include "shell/panels/BasePanel.h"
#include "shell/panels/PanelListeners.h"

class IRewardedAds;
namespace eng::ui {
class Button;
}

// The second-chance panel: offers one more try for a rewarded ad and hands the player's choice to
// whoever waits for it. Opened and closed directly by the play sessions.
class RewardBeforeEnd : public BasePanel {
  public:
    // Give up.
    eng::ui::Button* _close = nullptr;
    // Watch an ad to continue.
    eng::ui::Button* _viewAd = nullptr;
    // The ad service; the installed one (IRewardedAds::Current) when not set.
    IRewardedAds* _sevice = nullptr;
    // Receives the choice: true = continue (the ad was watched), false = end the game. Called
    // after the panel has faded out, never before. Stays set after a choice.
    std::function<void(bool)> OnChoice;

    // Connects the two buttons, then fades in. No timer: the panel waits for the player.
    eng::Task<void> Open() override;
    // Drops the buttons' listeners, then fades out.
    eng::Task<void> Close() override;
    // The continuation called with the player's choice.
    void WaitForChoice(std::function<void(bool)> onChoice);
    // Asks for a rewarded ad; continues only when it was watched to the end.
    void ViewAD();
    // Gives up: closes, then ends the game.
    void ClosePanel();
    // A replay's recorded choice, taken the way the player's was.
    void ChooseRecorded(bool isContinue);

  private:
    eng::Task<void> CloseThenChoose(bool isContinue);

    PanelListeners _listeners;
};
