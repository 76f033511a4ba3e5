/*
 * Handles the pickup of the chest: a trigger contact with a sphere marks it taken, and a detached
 * task then flies its picture to the session's slot and removes both. The task runs on after the
 * contact is over, so it holds checked refs to the objects it needs once its wait ends.
 */
#include "arcade/Chest.h"

#include "async/Async.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Object.h"
#include "core/Transform.h"
#include "merge/BaseSession.h"
#include "merge/SphereCollider.h"
#include "merge/SphereView.h"
#include "shell/audio/AudioController.h"
#include "tween/Tweens.h"

void Chest::OnTriggerEnter2D(eng::Collider2D& other) {
    SphereView* sphere = SphereCollider::ViewOf(&other);
    if (sphere == nullptr || IsGetted) {
        return;
    }
    IsGetted = true;
    eng::Log::Info("Chest taken");
    if (_glass != nullptr) {
        _glass->SetActive(false);
    }
    AudioController::Play(SoundType::Brick3, 0.0f);
    eng::Transform* slot = sphere->session != nullptr ? sphere->session->ChestSlot() : nullptr;
    FlyToSlot(slot).Forget();
}

eng::Task<void> Chest::FlyToSlot(eng::Transform* slot) {
    eng::Ref<Chest> self(this);
    eng::Ref<eng::GameObject> slotRef(slot != nullptr ? &slot->Owner() : nullptr);
    eng::Ref<eng::GameObject> picture(_chestImage != nullptr ? &_chestImage->Owner() : nullptr);
    // Without a picture or a slot nothing flies, but the wait and the removal below still run.
    if (_chestImage != nullptr && slot != nullptr) {
        // The slot sits on the interface, which is laid over the world at the camera's scale.
        _chestImage->SetParent(nullptr, true);
        eng::tweens::Move(*_chestImage, slot->Position(), eng::tweens::Def(FLY_SECONDS));
        eng::tweens::Scale(*_chestImage, SLOT_SCALE, eng::tweens::Def(FLY_SECONDS));
    }
    // 1000 ms equals the 1.0 s of FLY_SECONDS, so the flight has had its full time when the slot
    // changes.
    co_await eng::async::Delay(REMOVE_AFTER_MS, eng::TimeKind::Scaled);
    if (!self) {
        co_return;
    }
    if (eng::GameObject* target = slotRef.Get(); target != nullptr && target->ChildCount() > 0) {
        // The slot's picture of a taken chest.
        target->Child(0)->SetActive(true);
    }
    // The flight detached the picture from the chest, so destroying the chest would not take it
    // along.
    if (eng::GameObject* image = picture.Get()) {
        eng::GameObject::Destroy(image);
    }
    _chestImage = nullptr;
    eng::GameObject::Destroy(&GetGameObject());
}
