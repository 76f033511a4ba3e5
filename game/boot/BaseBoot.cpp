/*
 * Waits out the delay, then marks the module booted if it still exists.
 */
#include "boot/BaseBoot.h"

#include "async/Async.h"
#include "core/Object.h"

eng::Task<void> BaseBoot::Boot() {
    eng::Ref<BaseBoot> self(this);
    co_await eng::async::Delay(DelayInMS, eng::TimeKind::Scaled);
    if (self) {
        self->IsBooted = true;
    }
}
