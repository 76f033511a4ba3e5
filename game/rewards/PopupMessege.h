#pragma once

#include "async/Task.h"
#include "common/Booster.h"
#include "common/MessageEvents.h"
#include "core/Component.h"
#include "core/Event.h"

namespace eng {
class GameObject;
namespace ui {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng

// The message pop-up: a toast that slides in for about two seconds to say that coins or a booster
// were received, that coins are short or that no ad is available. A message raised while one is
// on screen is dropped.
class PopupMessege : public eng::Component {
  public:
    static inline eng::Event<int>& OnGetMoney = MessageEvents::OnGetMoney;
    static inline eng::Event<Booster>& OnGetBooster = MessageEvents::OnGetBooster;
    static inline eng::Event<>& NotEnoughtMoney = MessageEvents::NotEnoughtMoney;
    static inline eng::Event<>& NotStitial = MessageEvents::NotStitial;

    static constexpr float SLIDE_SECONDS = 0.5f;
    static constexpr int HOLD_MS = 1000;

    float _height = 400.0f;
    eng::ui::RectTransform* _thisTransform = nullptr;
    eng::ui::CanvasGroup* _canvasGroup = nullptr;
    eng::ui::Text* _memssegeText = nullptr;
    eng::GameObject* _catSmile = nullptr;
    eng::GameObject* _catSad = nullptr;

    bool IsShowing() const { return _isProcess; }

    void ShowMoney(int money);
    void ShowBooster(Booster booster);
    void Show();
    void ShowNotStitial();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

  private:
    bool Begin(bool happy, const std::string& text);
    eng::Task<void> ShowOn();
    float BottomInset() const;

    bool _isProcess = false;
    bool _subscribed = false;
};
