#pragma once

namespace eng {
class GameObject;
class Transform;
}  // namespace eng
class FailZoneView;
class GameFieldScaler;

// The glass itself: back, walls and floor with their colliders, the "Finish" trigger across the
// top with its warning line, the two aim clamps. Fitted to narrow screens by its scaler.
class GlassBuilder {
  public:
    struct Parts {
        eng::GameObject* Root = nullptr;
        GameFieldScaler* Scaler = nullptr;
        FailZoneView* FailZone = nullptr;
        eng::Transform* LeftClamp = nullptr;
        eng::Transform* RightClamp = nullptr;
    };

    static Parts Build(eng::GameObject* parent);
};
