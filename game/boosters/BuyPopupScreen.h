#pragma once

#include <vector>

#include "boosters/BoostersDescription.h"
#include "common/Booster.h"
#include "shell/panels/BasePanel.h"
#include "shell/panels/PanelListeners.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui
class GameBalanceSettings;
class IRewardedAds;

// The purchase pop-up of a booster at 0: one more for its coin price, or for a rewarded ad.
class BuyPopupScreen : public BasePanel {
  public:
    eng::ui::Button* _buy = nullptr;
    eng::ui::Button* _showReward = nullptr;
    eng::ui::Button* _return = nullptr;
    Booster _showingBooster = Booster::Destroy;
    std::vector<BoostersDescription> _boostersDescriptions;
    eng::ui::Text* _priceText = nullptr;
    // The player's coins beside the price; optional.
    eng::ui::Text* _balanceText = nullptr;
    const GameBalanceSettings* prices = nullptr;
    // The ad service; the installed one when null.
    IRewardedAds* _service = nullptr;

    // Shows that booster's price (making sure the record has counts first).
    void Configure(Booster booster);
    // Wires the buttons and shows only the chosen booster's picture and text, then fades in.
    eng::Task<void> Open() override;
    // Drops the buttons' listeners, then fades out.
    eng::Task<void> Close() override;
    // Coins for one more: granted and closed when they suffice, otherwise nothing is taken and
    // the pop-up stays.
    eng::Task<void> Buy();
    // An ad for one more: granted and closed only when the ad completed.
    void Reward();
    // Keeps the coins shown up to date.
    void Update() override;

  private:
    int Price() const;
    void Grant();

    PanelListeners _listeners;
    int _shownCoins = -1;
};
