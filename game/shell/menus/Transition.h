#pragma once

#include <functional>

#include "async/Task.h"

// A screen transition played before leaving a page (the cloud cover); awaited, then the page
// goes on. An empty one leaves at once.
using Transition = std::function<eng::Task<void>()>;

// Plays the transition when there is one.
inline eng::Task<void> PlayTransition(const Transition& transition) {
    if (transition) {
        co_await transition();
    }
}
