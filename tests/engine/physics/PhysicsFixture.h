#pragma once

#include <memory>
#include <string_view>

#include "core/GameObject.h"
#include "physics/Physics.h"
#include "support/EngineFixture.h"

namespace eng::testing {

// An engine World with a PhysicsWorld on the virtual clock, and builders for the usual bodies.
class PhysicsFixture : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        physics = std::make_unique<PhysicsWorld>(PhysicsWorldDef{});
        world->AddSystem(physics.get());
    }

    void TearDown() override {
        world->Clear();
        world->RemoveSystem(physics.get());
        physics.reset();
        EngineFixture::TearDown();
    }

    // Exactly one physics step per call (the frame is one fixed step long).
    void PhysicsSteps(int steps) { world->RunFrames(steps, Time::FIXED_DELTA); }

    GameObject* Ball(std::string_view name, Vector2 at, BodyType type = BodyType::Dynamic,
                     float radius = 0.5f, GameObject* parent = nullptr) {
        GameObject* o = GameObject::Create(name, parent);
        o->GetTransform().SetPosition(at);
        o->AddComponent<Rigidbody2D>(Rigidbody2DDef{.Type = type});
        o->AddComponent<CircleCollider2D>(CircleCollider2DDef{.Radius = radius});
        return o;
    }

    // A static box without a body of its own (floors, walls).
    GameObject* Block(std::string_view name, Vector2 at, Vector2 size, bool trigger = false) {
        GameObject* o = GameObject::Create(name);
        o->GetTransform().SetPosition(at);
        o->AddComponent<BoxCollider2D>(BoxCollider2DDef{.Size = size, .IsTrigger = trigger});
        return o;
    }

    // A glass of three edges: floor at y = 0 from x = -halfWidth to halfWidth, walls up to height.
    GameObject* Glass(float halfWidth, float height) {
        GameObject* o = GameObject::Create("Glass");
        o->AddComponent<EdgeCollider2D>(EdgeCollider2DDef{
            .Points = {
                {-halfWidth, height}, {-halfWidth, 0.0f}, {halfWidth, 0.0f}, {halfWidth, height}}});
        return o;
    }

    static Rigidbody2D& Body(GameObject* o) { return *o->GetComponent<Rigidbody2D>(); }

    std::unique_ptr<PhysicsWorld> physics;
};

}  // namespace eng::testing
