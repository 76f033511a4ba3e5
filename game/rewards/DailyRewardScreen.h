#pragma once

#include "common/Booster.h"
#include "shell/panels/BasePanel.h"

class GameBalanceSettings;
class ParticleHandler;
namespace eng {
class GameObject;
namespace ui {
class Button;
}
}  // namespace eng

// The daily entry reward: coins or one booster, chosen when the panel opens and taken with one
// tap (its only way out). The main menu opens it once a calendar day.
class DailyRewardScreen : public BasePanel {
  public:
    static constexpr int CELEBRATION_PARTICLE = 4;

    eng::ui::Button* _take = nullptr;
    Booster _booster1 = Booster::Destroy;
    Booster _booster2 = Booster::Upgrade;
    eng::GameObject* _booster1obj = nullptr;
    eng::GameObject* _booster2obj = nullptr;
    eng::GameObject* _booster3obj = nullptr;
    const GameBalanceSettings* settings = nullptr;
    ParticleHandler* _particleHandler = nullptr;
    Booster _currentBooster = Booster::Destroy;
    int _additionalMoney = 0;

    eng::Task<void> Open() override;
    void PrepareReward();
    void TakeReward();

  private:
    bool _connected = false;
};
