#pragma once

#include "core/Event.h"

class ParticleHandler;

// What a block tells the arcade session, in one place, so that a block depends on this hub and
// not on the session. The session exposes them again under its own names
// (GameArcade::OnBlockDestroy is ArcadeEvents::OnBlockDestroy).
struct ArcadeEvents {
    // Raised by every destroyed block.
    static inline eng::Event<> OnBlockDestroy;
    // The effects of the arcade field, for the blocks; null while no level is set.
    static inline ParticleHandler* particleHandler = nullptr;
};
