#include "merge/InputController.h"

#include "common/InputTape.h"
#include "core/GameObject.h"
#include "core/Transform.h"
#include "input/InputEvents.h"
#include "merge/BaseSession.h"
#include "merge/SphereView.h"
#include "render/Camera.h"
#include "ui/Button.h"

void InputController::Start() {
    mainCamera = eng::Camera::Main();
    if (_btn != nullptr) {
        _btn->OnClick.Subscribe(this, &InputController::OnTap);
        _listened = _btn;
    }
}

void InputController::OnDestroy() {
    if (eng::ui::Button* button = _listened.Get()) {
        button->OnClick.Unsubscribe(this, &InputController::OnTap);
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
    float x = mainCamera->ScreenToWorldPoint(input->GetTouch().Position).x;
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
