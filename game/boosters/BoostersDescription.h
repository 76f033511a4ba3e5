#pragma once

#include "common/Booster.h"

namespace eng {
class GameObject;
}

// The picture and the description of one booster in the purchase pop-up.
struct BoostersDescription {
    eng::GameObject* Image = nullptr;
    eng::GameObject* Description = nullptr;
    Booster Type = Booster::Destroy;

    // Shows both.
    void On();
    // Hides both.
    void Off();
};
