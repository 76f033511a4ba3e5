#pragma once

#include "core/Component.h"

// Going back with Esc or the pad's right button: presses the back button of the last open panel
// (in drawing order) that a tap could reach now, as the player would. A panel under another
// panel, a veil or the tutorial is out of reach, so only the top one goes back.
class PanelBackKey : public eng::Component {
  public:
    // Presses the back button; false when no panel has one within reach.
    static bool GoBack();

    void Update() override;
};
