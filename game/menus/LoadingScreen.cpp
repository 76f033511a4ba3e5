#include "menus/LoadingScreen.h"

#include "core/Object.h"
#include "shell/panels/UIStateMachine.h"
#include "tween/Tweens.h"
#include "ui/Image.h"
#include "ui/UiTweens.h"

eng::Task<void> LoadingScreen::Open() {
    eng::Ref<LoadingScreen> self(this);
    co_await BasePanel::Open();
    if (!self) {
        co_return;
    }
    if (_filledImage != nullptr) {
        _filledImage->SetFillAmount(0.0f);
        co_await eng::uitweens::FillAmount(*_filledImage, 1.0f, eng::tweens::Def(_duration));
        if (!self) {
            co_return;
        }
    }
    if (UIStateMachine::OnOpenPanel.HasSubscribers()) {
        UIStateMachine::OnOpenPanel.Raise(UIState::Menu, false);
    }
}
