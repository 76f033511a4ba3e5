#pragma once

#include "boosters/BaseBooster.h"

class PoolHolder;

// Removes one sphere in play, picked at random, with the removal effect. Pays nothing.
class DestroyBooster : public BaseBooster {
  public:
    // The endless field's pool and the arcade's.
    PoolHolder* _pool = nullptr;
    PoolHolder* _poolArcade = nullptr;

    using BaseBooster::ExecuteBooster;
    bool ExecuteBooster() override;
};
