#pragma once

#include "core/Component.h"

// Passes the app's pause and resume (losing and gaining focus) to the ad SDK.
class AdPauseBehavior : public eng::Component {
  public:
    void OnApplicationFocus(bool hasFocus) override;
};
