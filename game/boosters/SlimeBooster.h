#pragma once

#include <string>

#include "boosters/BaseBooster.h"
#include "core/Object.h"

class BaseSession;
class SlimeSphere;

// Puts a slime in place of the waiting sphere of the running mode. Only one slime at a time: a
// second request while one exists (waiting or on the field) is refused.
class SlimeBooster : public BaseBooster {
  public:
    // The endless session, and the arcade session once that mode exists.
    BaseSession* _gameSession = nullptr;
    BaseSession* _gameArcade = nullptr;
    // The slime's prefab name.
    std::string _sphere;

    // The endless session only.
    bool ExecuteBooster() override;
    // The running mode's session; OnExecuteCompleted runs after the slime was dropped (it joins
    // the session's OnSphereDropped).
    bool ExecuteBooster(std::function<void()> OnExecuteCompleted) override;

    // The slime, or null once it was destroyed.
    SlimeSphere* CurrentSphere() const { return _currentSphere.Get(); }

  private:
    SlimeSphere* CreateSlime(BaseSession* session);

    eng::Ref<SlimeSphere> _currentSphere;
};
