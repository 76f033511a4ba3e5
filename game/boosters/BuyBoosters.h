#pragma once

#include "async/Task.h"
#include "common/Booster.h"
#include "core/Component.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui
class BuyPopupScreen;
class GameBalanceSettings;

// A stand-alone buy button that opens the purchase pop-up for one booster.
class BuyBoosters : public eng::Component {
  public:
    eng::ui::Button* _buyBtn = nullptr;
    Booster _boster = Booster::Destroy;
    const GameBalanceSettings* _prices = nullptr;
    BuyPopupScreen* _buyPopupScreen = nullptr;
    // The label under the button that shows the price; filled when the button starts.
    eng::ui::Text* _priceLabel = nullptr;

    eng::Task<void> Buy();

    void Start() override;
};
