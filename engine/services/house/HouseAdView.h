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

// A full-screen house ad on a canvas above everything: the promoted place's poster, a countdown,
// a close button and the button that opens the place. An interstitial's close button appears when
// the countdown ends; a rewarded video's is there from the start ("skip"), and only the end of the
// countdown earns the reward: closing before that first asks whether to give the reward up, the
// video standing still meanwhile. The place's button shows once the ad can be left without loss.
// Counts real (unscaled) time; removes its object when closed.
class HouseAdView : public Component {
  public:
    static constexpr int SORT_ORDER = 5000;
    static constexpr const char* OBJECT_NAME = "HouseAd";

    // Builds the view as a new root object that survives scene loads.
    static HouseAdView& Create(const HouseCampaign& campaign, bool rewarded, int seconds);

    // Called once when the countdown ends (the reward of a rewarded video).
    std::function<void()> OnCompleted;
    // Called once when the ad is closed; true when the countdown had ended.
    std::function<void(bool)> OnClosed;
    // Called once, after OnClosed, when the player left through the place's button.
    std::function<void()> OnOpenTarget;

    bool IsCompleted() const { return _completed; }
    bool IsAsking() const;
    float SecondsLeft() const { return _secondsLeft; }
    // The close button: a rewarded video still running asks first, anything else closes.
    void RequestClose();
    // Closes at once, whatever the countdown says.
    void Close();

    void Update() override;

  private:
    void ShowCount();
    void Ask(bool show);
    void OpenTarget();

    bool _rewarded = false;
    bool _completed = false;
    bool _closed = false;
    bool _openTarget = false;
    float _secondsLeft = 0.0f;
    int _shownSeconds = -1;
    ui::Text* _count = nullptr;
    GameObject* _countObject = nullptr;
    ui::Button* _close = nullptr;
    GameObject* _closeObject = nullptr;
    GameObject* _actionObject = nullptr;
    GameObject* _question = nullptr;
};

}  // namespace eng
