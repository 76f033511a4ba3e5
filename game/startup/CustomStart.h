#pragma once

#include <memory>
#include <vector>

#include "core/Component.h"

class BaseBoot;
class LocalSave;
class StartupFlow;

// The game scene's start-up orchestrator. Start-up begins when its object is destroyed (the
// object that carries it removes itself once the player may play): the vibration facility
// starts, input goes single-touch and the sign-in flow runs on its own from then on.
class CustomStart : public eng::Component {
  public:
    static constexpr int START_FRAME_RATE = 60;

    LocalSave* _saves = nullptr;
    // The audio controller, booted right after the save module.
    BaseBoot* _audio = nullptr;
    // Every other module, booted in list order once the record is ready.
    std::vector<BaseBoot*> _booters;

    // Boots the listed modules not booted yet (see StartupFlow::BootAll).
    void BootAll();
    void Start() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool hasFocus) override;

  private:
    std::shared_ptr<StartupFlow> MakeFlow();

    std::shared_ptr<StartupFlow> _flow;
};
