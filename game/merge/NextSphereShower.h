#pragma once

#include <optional>
#include <vector>

#include "core/Component.h"

namespace eng::ui {
class RectTransform;
}

// The marker over the slot of the sphere that comes next.
class NextSphereShower : public eng::Component {
  public:
    static constexpr float MOVE_SECONDS = 0.3f;

    // One slot per spawnable rank; index = rank.
    std::vector<eng::ui::RectTransform*> _positions;
    // The marker.
    eng::ui::RectTransform* _hendler = nullptr;

    // `rank` is the drawn index (-1 to 3): the marker moves under slot rank + 1 and slides to
    // that slot's anchored position. No value: nothing.
    void SetPoseFromRank(std::optional<int> rank);
};
