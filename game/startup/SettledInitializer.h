#pragma once

#include "startup/IInitializableAsync.h"

// An asynchronous initializer with nothing to wait for: settles at once. Takes the place of the
// remote-configuration service in builds that do not carry one.
class SettledInitializer : public IInitializableAsync {
  public:
    eng::Task<void> InitializeAsync() override;
};
