/*
 * Supplies what boosters share: a refusing callback form, the choice of pool by mode and the list
 * of spheres to act on.
 */
#include "boosters/BaseBooster.h"

#include "core/Log.h"
#include "merge/PoolHolder.h"
#include "merge/SphereView.h"

bool BaseBooster::ExecuteBooster(std::function<void()>) {
    return false;
}

PoolHolder* BaseBooster::PoolFor(PoolHolder* pool, PoolHolder* arcade) const {
    return Type == GameType::Arcade ? arcade : pool;
}

std::vector<SphereView*> BaseBooster::Candidates(PoolHolder* pool) {
    std::vector<SphereView*> candidates;
    if (pool == nullptr) {
        return candidates;
    }
    // Collected into a separate list, so later changes to the pool do not alter the result.
    for (SphereView* view : pool->GetAllActiveObjects()) {
        if (!view->IsStatic()) {
            candidates.push_back(view);
        }
    }
    return candidates;
}

void BaseBooster::LogNothingToBoost() {
    eng::FlowLog::Error("No available view to boost");
}
