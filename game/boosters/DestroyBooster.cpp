/*
 * Takes one random sphere out of play: the candidates come from the pool that PoolFor selects, the
 * effect is played at the chosen sphere, and its object is then switched off and its body made
 * static. Without candidates it logs that and returns false.
 */
#include "boosters/DestroyBooster.h"

#include <string>

#include "common/SoundType.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Random.h"
#include "merge/BaseSession.h"
#include "merge/ParticleHandler.h"
#include "merge/SphereView.h"
#include "physics/Rigidbody2D.h"
#include "shell/audio/AudioController.h"

bool DestroyBooster::ExecuteBooster() {
    const std::vector<SphereView*> candidates = Candidates(PoolFor(_pool, _poolArcade));
    if (candidates.empty()) {
        LogNothingToBoost();
        return false;
    }
    // The upper bound is exclusive: with 3 candidates the pick is 0, 1 or 2.
    const int pick = eng::Random::Range(0, static_cast<int>(candidates.size()));
    SphereView* view = candidates[static_cast<std::size_t>(pick)];
    if (view->session != nullptr && view->session->Particles() != nullptr) {
        view->session->Particles()->playParticle(view->GetTransform(), 1);
    }
    view->GetGameObject().SetActive(false);
    view->_rb->SetType(eng::BodyType::Static);
    AudioController::Play(SoundType::Up2, 0.0f);
    eng::Log::Info(std::string("Booster ") + BoosterName(CurrentBooster) + " completed");
    return true;
}
