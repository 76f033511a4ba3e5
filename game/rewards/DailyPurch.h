#pragma once

#include "common/AdvertisementEvents.h"
#include "core/Component.h"
#include "core/DateTime.h"

class GameBalanceSettings;
namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

// The daily ad-for-coins button: a watched rewarded ad pays DailyAmount coins, five times a
// calendar day; after the fifth the button hides until the next day.
class DailyPurch : public eng::Component {
  public:
    static constexpr int WATCHES_PER_DAY = 5;
    static constexpr const char* TAG = "rew";

    eng::DateTime _lastInteract = eng::DateTime::MinValue();
    int _interactNum = 0;
    eng::ui::Button* _button = nullptr;
    // The ad service; the installed one when not set.
    IRewardedAds* _service = nullptr;
    eng::ui::Text* _text = nullptr;
    const GameBalanceSettings* prices = nullptr;

    void ShowReward();
    void OnEnable() override;

  private:
    void OnRewardEnd(AdvertisementStatus status);
    void UpdateLabel();

    bool _wired = false;
};
