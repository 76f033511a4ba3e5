#include "startup/CustomStart.h"

#include "core/GameObject.h"
#include "platform/Application.h"
#include "platform/Vibration.h"
#include "startup/StartupFlow.h"

void CustomStart::Start() {
    eng::Application::SetTargetFrameRate(START_FRAME_RATE);
}

std::shared_ptr<StartupFlow> CustomStart::MakeFlow() {
    if (!_flow) {
        _flow = std::make_shared<StartupFlow>(_saves, _audio, _booters);
    }
    return _flow;
}

void CustomStart::BootAll() {
    MakeFlow()->BootAll();
}

void CustomStart::OnApplicationFocus(bool hasFocus) {
    StartupFlow::ApplyFocus(hasFocus);
}

void CustomStart::OnDestroy() {
    // Only the removal of its own object starts the game, not the teardown of the whole scene.
    if (!GetGameObject().IsPendingDestroy()) {
        return;
    }
    eng::Vibration::Init();
    eng::Application::SetMultiTouchEnabled(false);
    std::shared_ptr<StartupFlow> flow = MakeFlow();
    // This component is gone from here on; the flow keeps the focus rule for the game scene.
    flow->FollowFocus();
    flow->Run().Forget();
}
