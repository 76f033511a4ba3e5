#pragma once

#include "core/Component.h"

namespace eng::ui {
class Text;
}

// One entry of the age wheel. Age 0 is the head entry: no age chosen.
class AgeOption : public eng::Component {
  public:
    int Age = 0;
    eng::ui::Text* _ageText = nullptr;

    // Age = age, and the label shows the number.
    void SetAge(int age);
};
