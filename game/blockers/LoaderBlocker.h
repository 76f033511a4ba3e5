#pragma once

#include "core/Component.h"
#include "core/Event.h"

namespace eng {
class GameObject;
}

// A full-screen cover that takes every touch while the player record loads.
class LoaderBlocker : public eng::Component {
  public:
    // true covers the screen, false removes the cover. Raised by the start-up flow and the save
    // module; skipped while no blocker listens.
    static inline eng::Event<bool> OnSetBlockerState;

    eng::GameObject* _blocker = nullptr;

    void SetState(bool b);

    // Hides the cover and starts listening as soon as the blocker exists, so a cover asked for
    // before the first frame is not missed.
    void Awake() override;
    void OnDestroy() override;

  private:
    bool _subscribed = false;
};
