#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "async/Task.h"
#include "common/Booster.h"
#include "common/MessageEvents.h"
#include "core/Component.h"
#include "core/Event.h"

class InputController;
namespace eng::ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace eng::ui

// The notice before an ad that rewards: says what the ad will give, holds the aiming input and
// waits for the player's tap; then runs what was asked for (the ad).
class PreInterstitialCanvas : public eng::Component {
  public:
    using Callback = std::function<void()>;
    static inline eng::Event<Booster, Callback>& OnShowMessageBoost =
        NoticeEvents::OnShowMessageBoost;
    static inline eng::Event<int, Callback>& OnShowMessageCoins = NoticeEvents::OnShowMessageCoins;
    static constexpr float FADE_SECONDS = 0.5f;

    eng::ui::CanvasGroup* CanvasGroup = nullptr;
    eng::ui::Text* _messageText = nullptr;
    eng::ui::Button* _confirm = nullptr;
    InputController* _inputController = nullptr;
    Callback OnConfirm;
    std::string _message;

    void Show(Booster booster, Callback callback);
    void Show(int coins, Callback callback);
    void Show(Callback callback);
    void Confirm();

    bool IsWaiting() const { return _waiting; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    eng::Task<void> FadeIn();
    void BlockInput(bool blocked);

    bool _subscribed = false;
    bool _waiting = false;
    std::uint64_t _boostSubscription = 0;
    std::uint64_t _coinsSubscription = 0;
};
