#pragma once

#include "core/Event.h"

// The tutorial's hooks for the play sessions, which sit below it.
struct TutorEvents {
    static inline eng::Event<> OnNextStep;
};

// The part of the tutorial a play session drives.
class ITutor {
  public:
    virtual ~ITutor() = default;
    virtual void DefaultTutor() = 0;
    // The arcade's two scripts; a tutorial without them shows nothing there.
    virtual void ArcadeTutor() {}
    virtual void BossTutor() {}
};
