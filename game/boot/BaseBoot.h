#pragma once

#include "async/Task.h"
#include "boot/IBooter.h"
#include "core/Component.h"

// Base of the bootable game modules. The base boot waits DelayInMS of scaled game time (standing
// still while the time scale is 0), then sets IsBooted. Overrides await it first and then set
// themselves up, or skip it and so never become booted.
class BaseBoot : public eng::Component, public IBooter {
  public:
    int DelayInMS = 0;
    bool IsBooted = false;

    int GetDelayInMS() const override { return DelayInMS; }
    void SetDelayInMS(int delay) override { DelayInMS = delay; }
    eng::Task<void> Boot() override;
};
