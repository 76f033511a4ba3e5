#pragma once

#include <array>
#include <functional>

#include "shell/rating/RaitingData.h"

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

// One row view of a board: position, name and score over a background that marks the player's
// own row; the first three positions carry a medal.
class RaitingElement : public eng::Component {
  public:
    static constexpr int MEDALS = 3;

    eng::ui::Text* _number = nullptr;
    eng::ui::Text* _name = nullptr;
    eng::ui::Text* _score = nullptr;
    eng::ui::Image* _image = nullptr;
    eng::Sprite _spriteThis;
    eng::Sprite _spriteDefault;
    // Shown behind the number for positions 1 to 3, with that position's sprite.
    eng::ui::Image* _medal = nullptr;
    std::array<eng::Sprite, MEDALS> _medalSprites;
    // A tag shown on the player's own row only; optional.
    eng::GameObject* _thisMark = nullptr;
    // Shown on a row whose replay is listed; a tap hands the row to Watch.
    eng::ui::Button* _watch = nullptr;
    std::function<void(const RaitingData&)> Watch;
    // Whether the row stays visible after the fill (a score of 0 is never shown).
    bool IsActive = false;

    void Awake() override;

    // isFakeArrive: some row of the board was built locally, so every row is numbered by its
    // position instead of the provider's rank. A rank of -1 is numbered by position as well.
    void SetData(const RaitingData& data, bool isFakeArrive);
    const RaitingData& Data() const { return _data; }

  private:
    RaitingData _data;
};
