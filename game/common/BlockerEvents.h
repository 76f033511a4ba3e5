#pragma once

#include "core/Event.h"

// The loading blocker's static event: true covers the screen, false removes the cover.
struct BlockerEvents {
    static inline eng::Event<bool> OnSetBlockerState;
};
