/*
 * Fills the start-up bar and then asks the panel switcher for the menu. Open runs in sequence:
 * fade in, fill, request. Close returns early on purpose, leaving a detached coroutine to wait and
 * fade the panel out.
 */
#include "menus/LoadingScreen.h"

#include "async/Async.h"
#include "core/Object.h"
#include "shell/panels/UIStateMachine.h"
#include "tween/Tweens.h"
#include "ui/CanvasGroup.h"
#include "ui/Image.h"
#include "ui/UiTweens.h"

eng::Task<void> LoadingScreen::Open() {
    eng::Ref<LoadingScreen> self(this);
    co_await BasePanel::Open();
    if (!self) {
        co_return;
    }
    // Without a bar image the menu is requested right after the fade-in.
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

eng::Task<void> LoadingScreen::Close() {
    if (!GetGameObject().ActiveSelf()) {
        co_return;
    }
    // Done for the switcher, which opens the next page under this one now; touches already go
    // through to it.
    IsOpen = false;
    // An assigned group wins; otherwise the one on this object is used.
    if (eng::ui::CanvasGroup* group =
            CanvasGroup != nullptr ? CanvasGroup : GetComponent<eng::ui::CanvasGroup>()) {
        group->BlocksRaycasts = false;
    }
    FadeOutOverNextPage().Forget();
}

eng::Task<void> LoadingScreen::FadeOutOverNextPage() {
    eng::Ref<LoadingScreen> self(this);
    // The wait follows the same clock as this panel's own fades.
    co_await eng::async::Delay(static_cast<int>(FADE_SECONDS * 1000.0f),
                               UnscaledFades ? eng::TimeKind::Unscaled : eng::TimeKind::Scaled);
    if (!self) {
        co_return;
    }
    co_await BasePanel::Close();
}
