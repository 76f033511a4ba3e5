/*
 * Draws a new rank for each candidate in the pool that PoolFor selects and applies it through
 * ForceUpdateSphere, or logs and returns false when there is none.
 */
#include "boosters/RerollBooster.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "core/Random.h"
#include "merge/SphereView.h"

bool RerollBooster::ExecuteBooster() {
    const std::vector<SphereView*> candidates = Candidates(PoolFor(_pool, _poolArcade));
    if (candidates.empty()) {
        LogNothingToBoost();
        return false;
    }
    for (SphereView* view : candidates) {
        // ForceUpdateSphere(r) gives rank r + 1, so the draw runs one below the new rank's range.
        const int lo = view->Rank - 3 >= 0 ? view->Rank - 3 : -1;
        // The upper bound is exclusive: with a top rank of 10, rank 5 draws 2 to 6 and becomes 3
        // to 7.
        const int hi = std::min(view->Rank + 2, view->maxRank);
        view->ForceUpdateSphere(eng::Random::Range(lo, hi));
    }
    eng::Log::Info(std::string("Booster ") + BoosterName(CurrentBooster) + " completed");
    return true;
}
