#pragma once

#include "core/Component.h"
#include "core/Object.h"

namespace eng::ui {
class Button;
}

// Plays the tap sound when its button is pressed.
class ButtonSound : public eng::Component {
  public:
    // The button; the one on this object when not set.
    eng::ui::Button* soundButton = nullptr;

    void PlayClick();

    void Start() override;
    void OnDestroy() override;

  private:
    eng::Ref<eng::ui::Button> _connected;
};
