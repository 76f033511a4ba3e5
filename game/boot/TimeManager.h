#pragma once

#include "boot/BaseBoot.h"

// The game clock: seconds of scaled game time since the module booted; never reset.
class TimeManager : public BaseBoot {
  public:
    // The first time manager that finished booting.
    static inline TimeManager* Instance = nullptr;

    float CurrentTime = 0.0f;

    eng::Task<void> Boot() override;
    float GetCurrentTime() const { return CurrentTime; }
    void Update() override;
    void OnDestroy() override;
};
