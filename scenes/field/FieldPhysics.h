#pragma once

#include "physics/PhysicsMaterial2D.h"
#include "physics/PhysicsWorld.h"
#include "physics/Rigidbody2D.h"

// How the glass feels: the simulation, the sphere body and the surfaces.
class FieldPhysics {
  public:
    // Strong gravity so a drop lands well within a second; more iterations than the default so a
    // heavy sphere resting on light ones does not sink into them.
    static eng::PhysicsWorldDef WorldDef();
    // A pooled sphere: static until dropped; damping settles a pile quickly without jitter.
    static eng::Rigidbody2DDef SphereBody();
    static eng::PhysicsMaterial2D SphereMaterial();
    static eng::PhysicsMaterial2D GlassMaterial();
};
