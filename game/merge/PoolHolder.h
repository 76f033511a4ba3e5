#pragma once

#include <string>
#include <vector>

#include "core/Component.h"

namespace eng {
class GameObject;
}
class SphereView;

// The spheres of one play mode. The list only grows: a removed sphere stays in it, inactive,
// and is handed out again.
class PoolHolder : public eng::Component {
  public:
    std::vector<SphereView*> _objectsPool;
    // The sphere template (a registered prefab name).
    std::string _pfb = "Sphere";
    // Where new spheres are created; this object when not set.
    eng::GameObject* _parent = nullptr;

    // The first inactive sphere as it is (usually static, possibly holding an old extension), or
    // a new static one. Null (logged) when the template is missing.
    SphereView* GetObject();
    // The active spheres, waiting sphere included, in pool order.
    std::vector<SphereView*> GetAllActiveObjects() const;
    // The same into a list the caller keeps (cleared first).
    void GetAllActiveObjects(std::vector<SphereView*>& out) const;
    // Every sphere: body static, object inactive.
    void ReturnAll();
    // The inactive spheres are destroyed at once: a new game's spheres are all made afresh, so
    // it does not depend on what the games before it left in the pool.
    void DestroyInactive();
};
