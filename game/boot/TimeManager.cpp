/*
 * Publishes the first booted clock as Instance, keeps it across scene loads and adds scaled frame
 * time to it; destroying that clock clears Instance for a later one.
 */
#include "boot/TimeManager.h"

#include "core/GameObject.h"
#include "core/Object.h"
#include "core/Time.h"

eng::Task<void> TimeManager::Boot() {
    eng::Ref<TimeManager> self(this);
    co_await BaseBoot::Boot();
    if (!self) {
        co_return;
    }
    if (Instance == nullptr) {
        Instance = this;
        GetGameObject().DontDestroyOnLoad();
    }
}

void TimeManager::Update() {
    if (IsBooted) {
        CurrentTime += eng::Time::DeltaTime() * eng::Time::TimeScale();
    }
}

void TimeManager::OnDestroy() {
    if (Instance == this) {
        Instance = nullptr;
    }
}
