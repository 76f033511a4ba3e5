#pragma once

#include <functional>

#include "shell/panels/BasePanel.h"

// The second-chance panel: offers one more try for a rewarded ad and hands the player's choice to
// whoever waits for it. Opened and closed directly by the play sessions.
class RewardBeforeEnd : public BasePanel {
public:
    // Receives the choice: true = continue (the ad was watched), false = end the game.
    std::function<void(bool)> OnChoice;

    eng::Task<void> Open() override;
    eng::Task<void> Close() override;
    // The continuation called with the player's choice.
    void WaitForChoice(std::function<void(bool)> onChoice);
};
