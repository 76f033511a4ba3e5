#pragma once

#include "core/Component.h"

namespace eng {
class Rigidbody2D;
class Transform;
}  // namespace eng
class ParticleHandler;

// A body that waits at the spawn point in place of the waiting sphere and is dropped like one
// (the slime). It may destroy its own object once it has done its work.
class ICustomSphere : public eng::Component {
  public:
    virtual eng::Rigidbody2D* Body() = 0;
    // Called when it is dropped: the field's sphere container and the effect player.
    virtual void Configure(eng::Transform& pool, ParticleHandler* particleHandler) = 0;
    // How many spheres it holds now.
    virtual int SwallowedCount() const = 0;
};
