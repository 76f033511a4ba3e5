#pragma once

#include "async/Task.h"
#include "core/Component.h"

namespace eng {
class GameObject;
class Transform;
}  // namespace eng

// The pickup behind glass in a level's window cell: the first sphere to touch it breaks the
// glass and the chest flies to the chest slot of the sphere's field.
class Chest : public eng::Component {
  public:
    static constexpr float FLY_SECONDS = 1.0f;
    static constexpr int REMOVE_AFTER_MS = 1000;
    // The flying picture's scale when it reaches the slot.
    static constexpr float SLOT_SCALE = 0.55f;

    eng::Transform* _chestImage = nullptr;
    eng::GameObject* _glass = nullptr;
    bool IsGetted = false;

    void OnTriggerEnter2D(eng::Collider2D& other) override;

  private:
    eng::Task<void> FlyToSlot(eng::Transform* slot);
};
