#pragma once

#include "boosters/BaseBooster.h"

class PoolHolder;

// Gives every sphere in play a new rank within two of its old one (0 to 10, the old one
// included) where it lies; equal neighbours then merge on their next contact step.
class RerollBooster : public BaseBooster {
  public:
    // The endless field's pool and the arcade's.
    PoolHolder* _pool = nullptr;
    PoolHolder* _poolArcade = nullptr;

    using BaseBooster::ExecuteBooster;
    bool ExecuteBooster() override;
};
