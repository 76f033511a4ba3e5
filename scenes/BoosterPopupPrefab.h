#pragma once

class BuyPopupScreen;
class GameBalanceSettings;
namespace eng {
class GameObject;
}

// The booster purchase pop-up on the canvas: a card with the booster's picture, name and what it
// does (one set per booster, the pop-up shows the chosen one), the price with a coin, "Buy" and
// the rewarded-ad button, and a close button.
class BoosterPopupPrefab {
  public:
    static BuyPopupScreen& Build(eng::GameObject* canvas, const GameBalanceSettings& prices);
};
