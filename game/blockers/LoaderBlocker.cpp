/*
 * Switches the cover object as a static event asks; the flag pairs one subscription with one
 * removal, so the event keeps no destroyed listener.
 */
#include "blockers/LoaderBlocker.h"

#include "core/GameObject.h"

void LoaderBlocker::Awake() {
    SetState(false);
    if (!_subscribed) {
        OnSetBlockerState.Subscribe(this, &LoaderBlocker::SetState);
        _subscribed = true;
    }
}

void LoaderBlocker::OnDestroy() {
    if (_subscribed) {
        OnSetBlockerState.Unsubscribe(this, &LoaderBlocker::SetState);
        _subscribed = false;
    }
}

void LoaderBlocker::SetState(bool b) {
    if (_blocker != nullptr) {
        _blocker->SetActive(b);
    }
}
