#pragma once

#include "boosters/BaseBooster.h"

class PoolHolder;

// Raises one sphere in play below the top rank, picked at random, by one rank where it lies.
// Pays nothing.
class UpgradeBooster : public BaseBooster {
  public:
    // The endless field's pool and the arcade's.
    PoolHolder* _pool = nullptr;
    PoolHolder* _poolArcade = nullptr;

    using BaseBooster::ExecuteBooster;
    bool ExecuteBooster() override;
};
