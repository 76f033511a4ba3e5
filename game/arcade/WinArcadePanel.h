#pragma once

#include <functional>
#include <map>
#include <vector>

#include "arcade/BoosterRewardData.h"
#include "arcade/LevelReward.h"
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

// The level-complete panel: shows the coins and booster draws the completed level paid (granted
// by the record with the level), and leads on to the next level (or back to the roadmap).
class WinArcadePanel : public BasePanel {
  public:
    eng::ui::Button* _nextBtn = nullptr;
    // Clears the arcade session's field before the roadmap opens (the scene binds it to the
    // session, which opens this panel).
    std::function<void()> _clearField;
    // Sets the arcade session up for a level index before it starts (bound by the scene, too).
    std::function<void(int)> _prepareLevel;
    // Back to the roadmap instead; optional.
    eng::ui::Button* _roadmapBtn = nullptr;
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

    // Called while the level completes: shows the reward it paid.
    void SetBoss(bool state, const LevelReward& reward);
    void ConfigureRewards();
    eng::Task<void> Open() override;
    eng::Task<void> Close() override;
    // Starts the level after the one just won.
    eng::Task<void> OpenNextLevel();
    eng::Task<void> OpenRoadmap();

  private:
    PanelListeners _listeners;
};
