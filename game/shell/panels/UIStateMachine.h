#pragma once

#include <vector>

#include "boot/BaseBoot.h"
#include "common/UIState.h"
#include "core/Event.h"

class BasePanel;

// Switches the main panels by state: closes the current panel, then opens the requested one.
// A request while the previous panel is still fading out is dropped, not queued.
class UIStateMachine : public BaseBoot {
  public:
    // The only way other modules ask for a state; ignored until the switcher has booted.
    // isAdditional: the current panel stays open underneath.
    static inline eng::Event<UIState, bool> OnOpenPanel;

    std::vector<BasePanel*> _panels;
    BasePanel* CurrentPanel = nullptr;

    eng::Task<void> Boot() override;
    // Starts the switch and returns at once.
    void OpenPanel(UIState state, bool isAdditional);
    bool IsBusy() const { return _isProcess; }
    void OnDestroy() override;

  private:
    eng::Task<void> OpenPanelAsync(UIState state, bool isAdditional);
    bool _isProcess = false;
    bool _subscribed = false;
};
