#pragma once

#include "async/Task.h"

// A module the start-up orchestrator boots: waits its own delay, then sets itself up.
class IBooter {
  public:
    virtual ~IBooter() = default;
    virtual int GetDelayInMS() const = 0;
    virtual void SetDelayInMS(int delay) = 0;
    virtual eng::Task<void> Boot() = 0;
};
