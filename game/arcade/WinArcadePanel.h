#pragma once

#include <functional>
#include <map>
#include <vector>

#include "arcade/BoosterRewardData.h"
#include "common/Booster.h"
#include "shell/panels/BasePanel.h"
#include "shell/panels/PanelListeners.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng
class CloudBlocker;

// The level-complete panel: grants the level's coins and booster draws when the session tells it
// the level is done, shows them, and leads back to the roadmap.
class WinArcadePanel : public BasePanel {
  public:
    eng::ui::Button* _nextBtn = nullptr;
    // Clears the arcade session's field before the roadmap opens (the scene binds it to the
    // session, which opens this panel).
    std::function<void()> _clearField;
    // The cloud cover played before the roadmap opens; none: at once.
    CloudBlocker* _bloker = nullptr;
    eng::GameObject* _defaultLvlText = nullptr;
    eng::GameObject* _bossLvlText = nullptr;
    eng::ui::Text* _coinText = nullptr;
    // One slot per booster kind.
    std::vector<BoosterRewardData> _boostersData;
    // Reference pixels between the centres of the shown slots, which stand centred in a row.
    float _slotSpacing = 200.0f;
    std::map<Booster, int> GettedBoosters;
    int GettedCoins = 0;
    bool IsBoss = false;

    // Called while the level completes, before the level index advances: computes, grants and
    // shows the reward.
    void SetBoss(bool state);
    int GetCoinsRewards() const;
    // Draws with the engine's general random source: 2 of a kind for a boss level, else 1.
    std::map<Booster, int> GetBoostersReward() const;
    void ConfigureRewards();
    eng::Task<void> Open() override;
    eng::Task<void> Close() override;
    eng::Task<void> OpenNextLevel();

    // Coins for completing level index lvl: 50 + 10 × ⌊(lvl + 1) / 2⌋, doubled for a boss.
    static int CoinsFor(int lvl, bool boss);
    // Booster draws for level index lvl: round(√(lvl / 10)) + 1, halves to even.
    static int DrawsFor(int lvl);

  private:
    static int CompletedLevel();
    PanelListeners _listeners;
};
