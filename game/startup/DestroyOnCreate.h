#pragma once

#include "core/Component.h"

// Removes its object as soon as the object is created. Stands where the age screen goes: that
// screen removes itself at creation once an age is stored, and the start-up orchestrator on the
// same object starts the game from that teardown.
class DestroyOnCreate : public eng::Component {
  public:
    void Awake() override;
};
