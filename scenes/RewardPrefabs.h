#pragma once

class DailyPurch;
class DailyRewardScreen;
class InputController;
class ParticleHandler;
class PopupMessege;
class PreInterstitialCanvas;
namespace eng {
class GameObject;
}

// The rewards and messages as the player sees them: the message toast, the notice before a
// rewarding ad, the daily entry reward panel and the daily ad-for-coins button.
class RewardPrefabs {
  public:
    // Rises from below the bottom edge to this height above it.
    static constexpr float POPUP_HEIGHT = 900.0f;

    static PopupMessege& Popup(eng::GameObject* canvas);
    static PreInterstitialCanvas& Notice(eng::GameObject* canvas, InputController* input);
    static DailyRewardScreen& DailyReward(eng::GameObject* canvas, ParticleHandler* particles);
    static DailyPurch& DailyButton(eng::GameObject* parent);
};
