#pragma once

#include "async/Task.h"

namespace VelmoraID {

// The module's second start-up entry, called at the same moment as VelmoraIdentity's. It has no
// work of its own.
class VelmoraCore {
  public:
    static void AutoInitialize() { Initialize().Forget(); }
    static eng::Task<void> Initialize() { return eng::CompletedTask(); }
};

}  // namespace VelmoraID
