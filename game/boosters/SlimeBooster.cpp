/*
 * Creates a slime and hands it to a session as its waiting sphere, with both ExecuteBooster forms
 * going through CreateSlime. That method refuses while an earlier slime lives, without a session
 * or during a drop, and its null result becomes false for the caller. Since _currentSphere is a
 * Ref, the booster is free for a new slime as soon as the old one is destroyed.
 */
#include "boosters/SlimeBooster.h"

#include "boosters/SlimeSphere.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "merge/BaseSession.h"

bool SlimeBooster::ExecuteBooster() {
    return CreateSlime(_gameSession) != nullptr;
}

bool SlimeBooster::ExecuteBooster(std::function<void()> OnExecuteCompleted) {
    BaseSession* session = Type == GameType::Arcade ? _gameArcade : _gameSession;
    if (CreateSlime(session) == nullptr) {
        return false;
    }
    // Subscribed only once the slime exists, so a refused request leaves no callback behind.
    if (OnExecuteCompleted) {
        session->OnSphereDropped.Subscribe(std::move(OnExecuteCompleted));
    }
    return true;
}

SlimeSphere* SlimeBooster::CreateSlime(BaseSession* session) {
    if (_currentSphere) {
        return nullptr;
    }
    if (session == nullptr) {
        eng::Log::Error("No session to put the slime in");
        return nullptr;
    }
    // Mid-drop the session's current sphere is the one just dropped, not a waiting one: putting
    // it aside would pull it off the field.
    if (session->IsSpawnProcess()) {
        eng::Log::Warning("The slime waits for the drop to finish");
        return nullptr;
    }
    eng::GameObject* object = eng::Resources::Instantiate(_sphere);
    SlimeSphere* slime = object != nullptr ? object->GetComponent<SlimeSphere>() : nullptr;
    if (slime == nullptr) {
        eng::Log::Error("The slime prefab \"" + _sphere + "\" has no slime");
        if (object != nullptr) {
            eng::GameObject::Destroy(object);
        }
        return nullptr;
    }
    _currentSphere = slime;
    session->SetCustomSphere(slime);
    return slime;
}
