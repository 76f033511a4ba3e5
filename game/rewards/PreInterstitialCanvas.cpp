/*
 * Puts a notice in front of a rewarded ad and runs the caller's callback when the player taps.
 * Each event leads to the Show overload that builds _message, and the common Show then blocks the
 * aiming input, stores the callback and starts FadeIn. Confirm hides the notice, runs the callback
 * and releases the input, so each Show needs its Confirm before aiming works again.
 */
#include "rewards/PreInterstitialCanvas.h"

#include <string>
#include <utility>

#include "core/GameObject.h"
#include "core/Object.h"
#include "merge/InputController.h"
#include "rewards/RewardTexts.h"
#include "tween/Tweens.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/Text.h"
#include "ui/UiTweens.h"

void PreInterstitialCanvas::Awake() {
    if (CanvasGroup == nullptr) {
        CanvasGroup = GetComponent<eng::ui::CanvasGroup>();
        if (CanvasGroup == nullptr) {
            CanvasGroup = GetGameObject().AddComponent<eng::ui::CanvasGroup>();
        }
    }
    CanvasGroup->SetAlpha(0.0f);
    CanvasGroup->Interactable = false;
    CanvasGroup->BlocksRaycasts = false;
}

void PreInterstitialCanvas::Start() {
    _subscribed = true;
    // A lambda cannot be named again when unsubscribing, so the returned ids are kept for
    // OnDestroy.
    _boostSubscription = OnShowMessageBoost.Subscribe(
        [this](Booster booster, Callback then) { Show(booster, std::move(then)); });
    _coinsSubscription = OnShowMessageCoins.Subscribe(
        [this](int coins, Callback then) { Show(coins, std::move(then)); });
    if (_confirm != nullptr) {
        _confirm->OnClick.Subscribe(this, &PreInterstitialCanvas::Confirm);
    }
}

void PreInterstitialCanvas::OnDestroy() {
    if (_subscribed) {
        OnShowMessageBoost.Unsubscribe(_boostSubscription);
        OnShowMessageCoins.Unsubscribe(_coinsSubscription);
    }
}

void PreInterstitialCanvas::Show(Booster booster, Callback callback) {
    _message = RewardTexts::BoosterTitle(booster);
    Show(std::move(callback));
}

void PreInterstitialCanvas::Show(int coins, Callback callback) {
    _message = std::to_string(coins) + " " + RewardTexts::Translate("coins");
    Show(std::move(callback));
}

void PreInterstitialCanvas::BlockInput(bool blocked) {
    if (_inputController != nullptr) {
        _inputController->SetBlockInputState(blocked);
    }
}

void PreInterstitialCanvas::Show(Callback callback) {
    BlockInput(true);
    // One callback is held at a time: a new Show replaces one not yet confirmed, which then never
    // runs.
    OnConfirm = std::move(callback);
    if (_messageText != nullptr) {
        _messageText->SetText(RewardTexts::Format("Message", _message));
    }
    FadeIn().Forget();
}

eng::Task<void> PreInterstitialCanvas::FadeIn() {
    eng::Ref<PreInterstitialCanvas> self(this);
    co_await eng::uitweens::Fade(*CanvasGroup, 1.0f, eng::tweens::Def(FADE_SECONDS));
    // Touches are let in only when the fade is over, and _waiting turns true at the same moment;
    // until then the button cannot be tapped.
    if (self) {
        CanvasGroup->Interactable = true;
        CanvasGroup->BlocksRaycasts = true;
        _waiting = true;
    }
}

void PreInterstitialCanvas::Confirm() {
    // Switched off before the fade-out starts, so a second tap while the notice is still visible
    // does not confirm again.
    CanvasGroup->Interactable = false;
    CanvasGroup->BlocksRaycasts = false;
    _waiting = false;
    eng::uitweens::Fade(*CanvasGroup, 0.0f, eng::tweens::Def(FADE_SECONDS));
    // Taken first: the callback runs once even if it shows the notice again.
    Callback then = std::move(OnConfirm);
    // A moved-from std::function is not guaranteed to be empty, so it is cleared by hand.
    OnConfirm = nullptr;
    if (then) {
        then();
    }
    BlockInput(false);
}
