#pragma once

#include "core/Component.h"
#include "draw/Sprite.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui
}  // namespace eng

// One level dot of the roadmap: a boss look or a normal look (open or completed) and the
// level number. Pressing it does nothing; the play button starts the level.
class RoadmapLevelBtn : public eng::Component {
  public:
    eng::GameObject* _bossBtn = nullptr;
    eng::GameObject* _defaultBtn = nullptr;
    eng::ui::Image* _defaultBtnImage = nullptr;
    eng::Sprite _default;
    eng::Sprite _completed;
    eng::ui::Button* _lvlBtn = nullptr;
    eng::ui::Text* _lvlNum = nullptr;
    int LvlNumber = 0;
    bool IsBoss = false;
    bool IsCompleted = false;

    // Level index lvl (shown lvl + 1); completed when the record lists it.
    void Configure(int lvl, bool boss);
};
