/*
 * Builds the booster objects under one holder, plus the controller for the sphere extensions, and
 * connects them to a field by filling in their pointers. Build does this for the endless field and
 * returns Parts, which WireArcade and SetCountLabels take later to fill in the rest. Build takes
 * the finished mode and the sessions control, so FieldBuilder has to make both first. Parts owns
 * nothing: its pointers lead to components on the created objects.
 */
#include "boosters/BoosterModules.h"

#include "boosters/BoosterHolder.h"
#include "boosters/DestroyBooster.h"
#include "boosters/ExplodeEx.h"
#include "boosters/ExplodePrefab.h"
#include "boosters/ExtentionsController.h"
#include "boosters/RerollBooster.h"
#include "boosters/SlimeBooster.h"
#include "boosters/SlimePrefab.h"
#include "boosters/UpgradeBooster.h"
#include "core/GameObject.h"
#include "core/Resources.h"
#include "core/Transform.h"
#include "field/FieldLayout.h"
#include "merge/GameSession.h"

namespace {

// The kind both names the object and marks the component, so the two cannot differ. CurrentBooster
// is written after AddComponent returns, so code run inside that call does not see it yet.
template <class T>
T* BoosterOn(eng::GameObject* parent, Booster kind) {
    T* booster = eng::GameObject::Create(BoosterName(kind), parent)->AddComponent<T>();
    booster->CurrentBooster = kind;
    return booster;
}

}  // namespace

void BoosterModules::Register() {
    eng::Resources::RegisterPrefab(SlimePrefab::NAME, &SlimePrefab::Build);
    eng::Resources::RegisterPrefab(ExplodePrefab::NAME, &ExplodePrefab::Build);
}

BoosterModules::Parts BoosterModules::Build(eng::GameObject* parent,
                                            const FieldBuilder::DefaultMode& mode,
                                            SessionsControl* control) {
    Register();
    Parts parts;
    eng::GameObject* root = eng::GameObject::Create("BoosterHolder", parent);
    parts.Holder = root->AddComponent<BoosterHolder>();
    parts.Destroy = BoosterOn<DestroyBooster>(root, Booster::Destroy);
    parts.Upgrade = BoosterOn<UpgradeBooster>(root, Booster::Upgrade);
    parts.Reroll = BoosterOn<RerollBooster>(root, Booster::Reroll);
    parts.Slime = BoosterOn<SlimeBooster>(root, Booster::Slime);
    parts.Destroy->_pool = mode.Field.Pool;
    parts.Upgrade->_pool = mode.Field.Pool;
    parts.Reroll->_pool = mode.Field.Pool;
    parts.Slime->_gameSession = mode.Session;
    parts.Slime->_sphere = SlimePrefab::NAME;
    // Filled by position, so this order must match the Booster values: SetCountLabels pairs
    // labels[i] with Boosters[i], and a swap here would show a count on the wrong booster.
    parts.Boosters = {parts.Destroy, parts.Upgrade, parts.Reroll, parts.Slime};
    parts.Holder->_boosters.assign(parts.Boosters.begin(), parts.Boosters.end());
    parts.Holder->_session = mode.Session;
    parts.Holder->_sessionsControl = control;

    parts.Extentions = eng::GameObject::Create("ExtentionsController", parent)
                           ->AddComponent<ExtentionsController>();
    eng::GameObject* explode = ExplodePrefab::Build(mode.Field.Root);
    explode->SetActive(false);
    explode->GetTransform().SetLocalPosition({0.0f, FieldLayout::FLOOR_Y, 0.0f});
    parts.Extentions->_extxentions = {explode->GetComponent<ExplodeEx>()};
    if (mode.Session != nullptr) {
        mode.Session->_extentionsController = parts.Extentions;
    }
    return parts;
}

// Expects Parts from Build, since each pointer is used without a null check. The endless pool and
// session stay set beside the arcade ones.
void BoosterModules::WireArcade(const Parts& parts, PoolHolder* pool, BaseSession* session) {
    parts.Destroy->_poolArcade = pool;
    parts.Upgrade->_poolArcade = pool;
    parts.Reroll->_poolArcade = pool;
    parts.Slime->_gameArcade = session;
    parts.Holder->_sessionArcade = session;
}

void BoosterModules::SetCountLabels(const Parts& parts,
                                    const std::array<eng::ui::Text*, BOOSTER_COUNT>& labels) {
    for (std::size_t i = 0; i < labels.size(); ++i) {
        if (parts.Boosters[i] != nullptr) {
            parts.Boosters[i]->CountText = labels[i];
        }
    }
}
