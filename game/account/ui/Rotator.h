#pragma once

#include "core/Component.h"
#include "core/Math.h"
#include "core/Object.h"

namespace eng {
class GameObject;
}

namespace VelmoraID {

// Turns an object every frame by direction × speed degrees per second of scaled time (the
// waiting spinners). Only the z part turns a flat interface.
class Rotator : public eng::Component {
  public:
    struct Def {
        eng::GameObject* Rotable = nullptr;
        eng::Vector3 Direction{0.0f, 0.0f, -1.0f};
        float Speed = 270.0f;
    };

    explicit Rotator(const Def& def);

    void Update() override;

  private:
    eng::Ref<eng::GameObject> _rotable;
    eng::Vector3 _direction;
    float _speed;
};

}  // namespace VelmoraID
