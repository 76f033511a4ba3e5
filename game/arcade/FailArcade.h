#pragma once

#include "shell/panels/BasePanel.h"

namespace eng::ui {
class Button;
}
class CloudBlocker;
class GameArcade;

// The level-lost panel (after the second chance): retry the same level or back to the roadmap.
class FailArcade : public BasePanel {
  public:
    eng::ui::Button* _return = nullptr;
    eng::ui::Button* _retry = nullptr;
    CloudBlocker* _cloudBlocker = nullptr;
    GameArcade* _gameArcade = nullptr;

    eng::Task<void> Retry();
    eng::Task<void> Return();

    // Wires the two buttons once.
    void Start() override;

  private:
    bool _busy = false;
};
