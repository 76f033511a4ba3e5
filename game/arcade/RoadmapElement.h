#pragma once

#include <vector>

#include "core/Component.h"

namespace eng::ui {
class RectTransform;
}
class RoadmapLevelBtn;
class RoadmapProp;

// One page of the roadmap: its level dots in level order, its decorations and the mascot's
// resting place before the page's first level.
class RoadmapElement : public eng::Component {
  public:
    std::vector<RoadmapLevelBtn*> _btns;
    std::vector<RoadmapProp*> _props;
    eng::ui::RectTransform* _startPoint = nullptr;
};
