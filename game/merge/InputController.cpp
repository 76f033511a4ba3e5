#include "merge/InputController.h"

#include "common/InputTape.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "input/InputEvents.h"
#include "merge/BaseSession.h"
#include "merge/SphereView.h"
#include "render/Camera.h"
#include "core/Time.h"
#include "ui/Button.h"
#include "ui/EventSystem.h"
#include "ui/Navigation.h"

#include <algorithm>
#include <cmath>

void InputController::Start() {
    mainCamera = eng::Camera::Main();
    if (_btn != nullptr) {
        _btn->OnClick.Subscribe(this, &InputController::OnTap);
        // Remembers the button actually subscribed to, so OnDestroy unsubscribes from that one
        // even if _btn is changed later, and does nothing if the button is already gone.
        _listened = _btn;
    }
}

void InputController::OnDestroy() {
    if (eng::ui::Button* button = _listened.Get()) {
        button->OnClick.Unsubscribe(this, &InputController::OnTap);
    }
}

void InputController::OnEnable() {
    if (eng::ui::EventSystem::HasCurrent()) {
        eng::ui::EventSystem::Current().AddKeyCapture(this);
        _capturing = true;
    }
}

void InputController::OnDisable() {
    if (_capturing && eng::ui::EventSystem::HasCurrent()) {
        eng::ui::EventSystem::Current().RemoveKeyCapture(this);
    }
    _capturing = false;
    _heldSeconds = 0.0f;
}

bool InputController::CapturesKeys() const {
    return IsPlaying && !IsEnded && _btn != nullptr && IsActiveAndEnabled() &&
           eng::ui::Navigation::IsReachable(*_btn);
}

float InputController::SnapToAimGrid(float worldX) {
    // Powers of two: the scaling is exact, only the rounding moves the value.
    return std::round(worldX * AIM_GRID) / AIM_GRID;
}

void InputController::MoveSpawnPoint(float dx) {
    if (_startPose == nullptr) {
        return;
    }
    float x = _startPose->Position().x + dx;
    if (_leftClamp != nullptr) {
        x = std::max(x, _leftClamp->Position().x);
    }
    if (_rightClamp != nullptr) {
        x = std::min(x, _rightClamp->Position().x);
    }
    if (x != _startPose->Position().x) {
        InputTape::Aim(x);
    }
    _startPose->SetPosition({x, _startPose->Position().y, 0.0f});
}

void InputController::Update() {
    const eng::InputEvents* input = eng::InputEvents::Current();
    // A replay's aim and drops come from its recording, not from the keys of whoever watches.
    if (input == nullptr || IsDragging || InputTape::IsPlaying()) {
        _heldSeconds = 0.0f;
        return;
    }
    const bool left = input->KeyHeld(eng::KeyCode::Left) || input->KeyHeld(eng::KeyCode::A) ||
                      input->PadButtonHeld(eng::PadButton::DPadLeft);
    const bool right = input->KeyHeld(eng::KeyCode::Right) || input->KeyHeld(eng::KeyCode::D) ||
                       input->PadButtonHeld(eng::PadButton::DPadRight);
    const bool drop =
        input->KeyPressed(eng::KeyCode::Space) || input->KeyPressed(eng::KeyCode::Enter) ||
        input->KeyPressed(eng::KeyCode::Down) || input->PadButtonPressed(eng::PadButton::South);
    const float stick = input->PadAxisValue(eng::PadAxis::LeftX);
    const bool leaning = std::fabs(stick) > STICK_DEAD_ZONE;
    // Most frames hold no key: whether the glass takes keys (a look through the interface) is
    // asked only for one that does.
    if ((!left && !right && !drop && !leaning) || !CapturesKeys()) {
        _heldSeconds = 0.0f;
        return;
    }
    // Scaled time: the aim stands still with the glass, and a replay aims as the run did.
    AimWithKeys((right ? 1 : 0) - (left ? 1 : 0), leaning ? stick : 0.0f, eng::Time::DeltaTime());
    // A key the interface already acted on this frame (it closed a panel over the field) is spent.
    if (drop && !eng::ui::EventSystem::Current().KeysTakenThisFrame() && _gameSession != nullptr) {
        InputTape::Drop();
        _gameSession->Spawn();
    }
}

void InputController::AimWithKeys(int direction, float stick, float dt) {
    const float width = _leftClamp != nullptr && _rightClamp != nullptr
                            ? _rightClamp->Position().x - _leftClamp->Position().x
                            : 0.0f;
    if (direction != 0) {
        _heldSeconds += dt;
        const float ramp = std::min(1.0f, _heldSeconds / ACCELERATION_SECONDS);
        const float speed = KEY_START_SPEED + (KEY_TOP_SPEED - KEY_START_SPEED) * ramp;
        MoveSpawnPoint(static_cast<float>(direction) * speed * width * dt);
        return;
    }
    _heldSeconds = 0.0f;
    if (stick != 0.0f) {
        // Past the dead zone the lean maps onto 0..1 of the top speed.
        const float lean = (std::fabs(stick) - STICK_DEAD_ZONE) / (1.0f - STICK_DEAD_ZONE);
        MoveSpawnPoint(std::copysign(lean, stick) * KEY_TOP_SPEED * width * dt);
    }
}

void InputController::OnTap() {
    if (IsDragging || InputTape::IsPlaying()) {
        return;
    }
    SetPosition();
    if (_gameSession != nullptr) {
        InputTape::Drop();
        _gameSession->Spawn();
    }
}

void InputController::ApplyAim(float worldX) {
    if (_startPose != nullptr) {
        _startPose->SetPosition({worldX, _startPose->Position().y, 0.0f});
    }
}

void InputController::ApplyDrop() {
    if (_gameSession != nullptr) {
        _gameSession->Spawn();
    }
}

void InputController::SetPosition() {
    const eng::InputEvents* input = eng::InputEvents::Current();
    if (!IsPlaying || input == nullptr || input->TouchCount() == 0 || _startPose == nullptr) {
        return;
    }
    if (mainCamera == nullptr) {
        // The camera may be made after the controller started.
        mainCamera = eng::Camera::Main();
        if (mainCamera == nullptr) {
            return;
        }
    }
    // On a grid far finer than a pixel: the same touch in windows of other sizes then lands on
    // the same x to the bit, where the screen's own arithmetic would leave an ulp between them.
    float x = SnapToAimGrid(mainCamera->ScreenToWorldPoint(input->GetTouch().Position).x);
    const float left = _leftClamp != nullptr ? _leftClamp->Position().x : x;
    const float right = _rightClamp != nullptr ? _rightClamp->Position().x : x;
    if (x < left) {
        x = left;
    } else if (x > right) {
        x = right;
    }
    if (x != _startPose->Position().x) {
        InputTape::Aim(x);
    }
    _startPose->SetPosition({x, _startPose->Position().y, 0.0f});
}

void InputController::SetBlockInputState(bool isBlock) {
    _isBlocked = isBlock;
}

void InputController::OnBeginDrag(const eng::ui::PointerEventData&) {
    if (_isBlocked || InputTape::IsPlaying()) {
        return;
    }
    SetPosition();
    IsDragging = true;
    if (_startPose != nullptr && _startPose->Owner().ChildCount() > 1) {
        _view = _startPose->Owner().Child(1)->GetComponent<SphereView>();
    }
}

void InputController::OnDrag(const eng::ui::PointerEventData&) {
    if (_isBlocked || InputTape::IsPlaying()) {
        return;
    }
    SetPosition();
    if (_view != nullptr) {
        _view->SetState2(true);
    }
}

void InputController::OnEndDrag(const eng::ui::PointerEventData&) {
    if (_isBlocked || InputTape::IsPlaying()) {
        return;
    }
    SetPosition();
    if (_view != nullptr) {
        _view->SetState2(false);
    }
    _view = nullptr;
    if (_gameSession != nullptr) {
        InputTape::Drop();
        _gameSession->Spawn();
    }
    IsDragging = false;
}

void InputController::StartSession() {
    IsPlaying = true;
    IsEnded = false;
}

void InputController::Restart() {
    IsEnded = false;
    IsPlaying = true;
    if (_startPose != nullptr) {
        _startPose->SetLocalPosition({0.0f, 0.0f, 0.0f});
    }
}

void InputController::EndSession() {
    if (IsEnded) {
        return;
    }
    IsEnded = true;
    IsPlaying = false;
}
