/*
 * Turns a focus change into the mediation's pause flag: hasFocus false becomes pause true.
 */
#include "ads/AdPauseBehavior.h"

#include "services/IAdMediation.h"
#include "services/Services.h"

void AdPauseBehavior::OnApplicationFocus(bool hasFocus) {
    eng::Services::Ads().OnApplicationPause(!hasFocus);
}
