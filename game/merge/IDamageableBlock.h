#pragma once

// An obstacle that merges nearby damage (an arcade block). Implemented by a component on the
// block's body object.
class IDamageableBlock {
  public:
    virtual ~IDamageableBlock() = default;
    // One hit; the damage is rounded by the block.
    virtual void GetDamage(float damage) = 0;
};
