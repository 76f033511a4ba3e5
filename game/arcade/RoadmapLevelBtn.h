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

// One level dot of the roadmap: a boss look or a normal look, by its state: completed, the
// current level (larger, in its own colour) or locked (the padlock shows instead of the number;
// a boss greyed with a padlock badge). Pressing it does nothing; the play button starts the level.
class RoadmapLevelBtn : public eng::Component {
  public:
    eng::GameObject* _bossBtn = nullptr;
    eng::GameObject* _defaultBtn = nullptr;
    eng::ui::Image* _defaultBtnImage = nullptr;
    eng::Sprite _default;
    eng::Sprite _completed;
    eng::Sprite _current;
    eng::ui::Image* _bossBtnImage = nullptr;
    // The padlock over a locked boss; optional.
    eng::GameObject* _lockBadge = nullptr;
    eng::ui::Button* _lvlBtn = nullptr;
    eng::ui::Text* _lvlNum = nullptr;
    int LvlNumber = 0;
    bool IsBoss = false;
    bool IsCompleted = false;
    bool IsCurrent = false;
    bool IsLocked = false;

    static constexpr float CURRENT_SCALE = 1.2f;

    // Level index lvl (shown lvl + 1); completed when the record lists it, current when it is
    // the record's level, locked past it.
    void Configure(int lvl, bool boss);
};
