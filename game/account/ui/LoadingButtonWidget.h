#pragma once

#include "core/Component.h"
#include "core/Event.h"
#include "core/Object.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
}

namespace VelmoraID {

// A button that shows a waiting look while its request runs. The button's first child is its
// normal content (the label); `LoadingStatus` replaces it while waiting.
class LoadingButtonWidget : public eng::Component {
  public:
    struct Def {
        eng::ui::Button* Button = nullptr;
        eng::GameObject* LoadingStatus = nullptr;
    };

    explicit LoadingButtonWidget(const Def& def);

    // The button's click event.
    eng::Event<>& OnClick();
    eng::ui::Button* Button() const { return _button.Get(); }
    bool IsWaiting() const;

    // Non-interactive, the content hidden, the waiting look shown.
    void EnableWaitState();
    // Interactive again, the content back.
    void DisableWaitState();

  private:
    eng::Ref<eng::ui::Button> _button;
    eng::Ref<eng::GameObject> _loadingStatus;
    eng::Event<> _detached;  // stands in for the click event of a button that is gone
};

}  // namespace VelmoraID
