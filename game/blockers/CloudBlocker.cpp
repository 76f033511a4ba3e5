/*
 * Fires the cloud trigger and waits the cover time, even without an animator.
 */
#include "blockers/CloudBlocker.h"

#include "async/Async.h"
#include "render/Animator.h"

eng::Task<void> CloudBlocker::Show() {
    if (_anim != nullptr) {
        _anim->SetTrigger(OPEN_TRIGGER);
    }
    co_await eng::async::Delay(COVERED_MS, eng::TimeKind::Scaled);
}
