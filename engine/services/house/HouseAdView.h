#pragma once

#include <functional>
#include <string>

#include "core/Component.h"
#include "services/house/HouseAdsSettings.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui

// A full-screen house ad on a canvas above everything: the promoted game's poster, a countdown
// and a close button. An interstitial's close button appears when the countdown ends; a rewarded
// video's is there from the start ("skip"), and only the end of the countdown earns the reward.
// Counts real (unscaled) time; removes its object when closed.
class HouseAdView : public Component {
  public:
    static constexpr int SORT_ORDER = 5000;
    static constexpr const char* OBJECT_NAME = "HouseAd";

    // Builds the view as a new root object that survives scene loads.
    static HouseAdView& Create(const HouseCampaign& campaign, bool rewarded, int seconds);

    // Called once when the countdown ends (the reward of a rewarded video).
    std::function<void()> OnCompleted;
    // Called once when the player closes the ad; true when the countdown had ended.
    std::function<void(bool)> OnClosed;

    bool IsCompleted() const { return _completed; }
    float SecondsLeft() const { return _secondsLeft; }
    void Close();

    void Update() override;

  private:
    void ShowCount();

    bool _rewarded = false;
    bool _completed = false;
    bool _closed = false;
    float _secondsLeft = 0.0f;
    int _shownSeconds = -1;
    ui::Text* _count = nullptr;
    GameObject* _countObject = nullptr;
    ui::Button* _close = nullptr;
    GameObject* _closeObject = nullptr;
};

}  // namespace eng
