#pragma once

#include <string>

#include "shell/panels/BasePanel.h"
#include "shell/panels/PanelListeners.h"

namespace eng::ui {
class Button;
}

// The rate-us prompt the end screen opens every fifth lost game until the player has rated.
class RateUsScreen : public BasePanel {
  public:
    eng::ui::Button* _return = nullptr;
    eng::ui::Button* _rate = nullptr;
    // The game's store page (Android); the iOS one is kept for the other build.
    std::string _rateUrlAndroid;
    std::string _rateUrlIos;

    eng::Task<void> Open() override;
    eng::Task<void> Close() override;
    // Opens the store page and remembers that the player rated. The panel stays open.
    void RateApp();

  private:
    PanelListeners _listeners;
};
