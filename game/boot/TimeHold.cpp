/*
 * Combines the focus flag and a count of holds into one time scale, so nested holds need as many
 * releases.
 */
#include "boot/TimeHold.h"

#include "core/Time.h"

void TimeHold::SetFocus(bool hasFocus) {
    _hasFocus = hasFocus;
    Apply();
}

void TimeHold::Hold() {
    ++_holds;
    Apply();
}

void TimeHold::Release() {
    if (_holds > 0) {
        --_holds;
    }
    Apply();
}

void TimeHold::Reset() {
    _hasFocus = true;
    _holds = 0;
}

void TimeHold::Apply() {
    eng::Time::SetTimeScale(_hasFocus && _holds == 0 ? 1.0f : 0.0f);
}
