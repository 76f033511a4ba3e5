#pragma once

#include "async/Task.h"

// An app-wide service the bootstrap starts and awaits, once per process, before the game scene
// loads. An exception out of InitializeAsync stops the start-up where it is.
class IInitializableAsync {
  public:
    virtual ~IInitializableAsync() = default;
    virtual eng::Task<void> InitializeAsync() = 0;
};
