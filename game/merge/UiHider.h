#pragma once

#include <vector>

#include "core/Component.h"

namespace eng {
class GameObject;
}

// Hides the interface around the glass while the end-of-game picture is taken, and shows what
// only the picture carries.
class UiHider : public eng::Component {
  public:
    std::vector<eng::GameObject*> _hideObjList;
    std::vector<eng::GameObject*> _unHideObjList;

    // Hide list active = isActive; show list active = !isActive.
    void SetObjsState(bool isActive);
};
