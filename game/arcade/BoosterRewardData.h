#pragma once

#include "common/Booster.h"

namespace eng {
class GameObject;
namespace ui {
class Text;
}
}  // namespace eng

// One reward slot of the win panel: shown only when its booster was won, with "X" and the amount.
struct BoosterRewardData {
    Booster Type = Booster::Destroy;
    eng::GameObject* Object = nullptr;
    eng::ui::Text* CountText = nullptr;
};
