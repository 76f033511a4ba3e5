#pragma once

#include "common/GameType.h"

namespace eng {
class Transform;
}
class ParticleHandler;
class SphereData;

// What a sphere asks of the session that placed it, so that a sphere (and what acts on one: the
// boosters, the chest) needs no session class. BaseSession is the one implementation.
class ISphereSession {
  public:
    virtual ~ISphereSession() = default;
    // The arcade session says yes: merges pay no points and damage blocks.
    virtual bool IsArcade() const = 0;
    // Spheres[rank + 1] of the catalogue, null past either end.
    virtual const SphereData* GetNextData(int rank) const = 0;
    // The mode sent with game over by the spheres it placed.
    virtual GameType SphereMode() const = 0;
    // The field's effects; null when the scene gave none.
    virtual ParticleHandler* Particles() const = 0;
    // Where a sphere that opens the chest flies to; null without a chest.
    virtual eng::Transform* ChestSlot() const = 0;
};
