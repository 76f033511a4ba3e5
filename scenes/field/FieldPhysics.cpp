/*
 * Fills the engine's definition structs with the field's tuning values; each call returns a fresh
 * copy, so a caller may adjust its own.
 */
#include "field/FieldPhysics.h"

eng::PhysicsWorldDef FieldPhysics::WorldDef() {
    eng::PhysicsWorldDef def;
    def.Gravity = {0.0f, -20.0f};
    def.VelocityIterations = 10;
    def.PositionIterations = 6;
    def.ExpectedBodies = 160;
    // Room for four contacts per expected body: 160 × 4 = 640.
    def.ExpectedContacts = 640;
    return def;
}

eng::Rigidbody2DDef FieldPhysics::SphereBody() {
    eng::Rigidbody2DDef def;
    def.Type = eng::BodyType::Static;
    def.Mass = 0.2f;  // rank 0's mass (rank + 0.2)
    def.LinearDamping = 0.1f;
    def.AngularDamping = 1.0f;
    return def;
}

eng::PhysicsMaterial2D FieldPhysics::SphereMaterial() {
    return {.Friction = 0.3f, .Bounciness = 0.05f};
}

eng::PhysicsMaterial2D FieldPhysics::GlassMaterial() {
    return {.Friction = 0.25f, .Bounciness = 0.0f};
}
