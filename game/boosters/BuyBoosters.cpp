/*
 * Opens the purchase pop-up for one fixed booster and labels its button with the price.
 */
#include "boosters/BuyBoosters.h"

#include <string>

#include "boosters/BuyPopupScreen.h"
#include "merge/GameBalanceSettings.h"
#include "ui/Button.h"
#include "ui/Text.h"

void BuyBoosters::Start() {
    if (_buyBtn != nullptr) {
        _buyBtn->OnClick.Subscribe([this] { Buy().Forget(); });
    }
    if (_priceLabel != nullptr) {
        // Falls back to the shared settings when none are assigned. The booster's enum value is
        // the index, so the price list must follow the enum's order.
        const GameBalanceSettings& prices =
            _prices != nullptr ? *_prices : GameBalanceSettings::Shared();
        _priceLabel->SetText(
            std::to_string(prices.BoosterPrices[static_cast<std::size_t>(_boster)]));
    }
}

eng::Task<void> BuyBoosters::Buy() {
    if (_buyPopupScreen == nullptr) {
        co_return;
    }
    _buyPopupScreen->Configure(_boster);
    co_await _buyPopupScreen->Open();
}
