#pragma once

#include "core/Component.h"
#include "core/GameObject.h"

// Removes its object as soon as the object is created: stands in for an age screen that finds an
// age already stored, whose teardown starts the game from the orchestrator on the same object.
class DestroyOnCreate : public eng::Component {
  public:
    void Awake() override { eng::GameObject::Destroy(&GetGameObject()); }
};
