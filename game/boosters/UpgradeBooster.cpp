/*
 * Leaves out candidates at the top rank, picks one of the rest at random and raises it, or returns
 * false without a change when none is left.
 */
#include "boosters/UpgradeBooster.h"

#include <string>

#include "core/Log.h"
#include "core/Random.h"
#include "merge/SphereView.h"

bool UpgradeBooster::ExecuteBooster() {
    std::vector<SphereView*> candidates;
    for (SphereView* view : Candidates(PoolFor(_pool, _poolArcade))) {
        if (view->Rank != view->maxRank) {
            candidates.push_back(view);
        }
    }
    if (candidates.empty()) {
        LogNothingToBoost();
        return false;
    }
    const int pick = eng::Random::Range(0, static_cast<int>(candidates.size()));
    SphereView* view = candidates[static_cast<std::size_t>(pick)];
    // ForceUpdateSphere(r) gives rank r + 1, so passing rank 4 makes it 5.
    view->ForceUpdateSphere(view->Rank);
    eng::Log::Info(std::string("Booster ") + BoosterName(CurrentBooster) + " completed to rank " +
                   std::to_string(view->Rank));
    return true;
}
