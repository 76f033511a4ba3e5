#pragma once

#include "core/Component.h"

namespace eng::ui {

// Applies to its object and everything below: alpha multiplies what is drawn; Interactable false
// makes every control below non-interactive; BlocksRaycasts false lets touches pass through the
// graphics below to whatever lies beneath. Groups combine down the tree unless IgnoreParentGroups.
class CanvasGroup : public Component {
  public:
    bool Interactable = true;
    bool BlocksRaycasts = true;
    bool IgnoreParentGroups = false;

    float Alpha() const { return _alpha; }
    // Clamped to 0..1.
    void SetAlpha(float alpha);

  private:
    float _alpha = 1.0f;
};

}  // namespace eng::ui
