/*
 * Shows one short message at a time in a toast that slides up from below the screen's edge and
 * back. Events reach the four Show methods, which pass a text and a mood to Begin; Begin claims
 * the toast through _isProcess, and ShowOn animates it and gives it free at the end. Awake must
 * run before a message comes, since it finds the canvas group and rectangle that ShowOn uses.
 */
#include "rewards/PopupMessege.h"

#include <string>

#include "async/Async.h"
#include "core/GameObject.h"
#include "core/Object.h"
#include "shell/audio/AudioController.h"
#include "rewards/RewardTexts.h"
#include "tween/Tweens.h"
#include "ui/CanvasGroup.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiScreen.h"
#include "ui/UiTweens.h"

void PopupMessege::Awake() {
    if (_thisTransform == nullptr) {
        _thisTransform = GetComponent<eng::ui::RectTransform>();
    }
    if (_canvasGroup == nullptr) {
        _canvasGroup = GetComponent<eng::ui::CanvasGroup>();
        if (_canvasGroup == nullptr) {
            _canvasGroup = GetGameObject().AddComponent<eng::ui::CanvasGroup>();
        }
    }
    // Hidden below its place until a message comes; it never takes a touch.
    _canvasGroup->SetAlpha(0.0f);
    _canvasGroup->BlocksRaycasts = false;
    _canvasGroup->Interactable = false;
    if (_thisTransform != nullptr) {
        _thisTransform->SetAnchoredPosition({0.0f, -_height});
    }
}

void PopupMessege::Start() {
    _subscribed = true;
    OnGetMoney.Subscribe(this, &PopupMessege::ShowMoney);
    OnGetBooster.Subscribe(this, &PopupMessege::ShowBooster);
    NotEnoughtMoney.Subscribe(this, &PopupMessege::Show);
    NotStitial.Subscribe(this, &PopupMessege::ShowNotStitial);
}

void PopupMessege::OnDestroy() {
    // The component can be destroyed before Start has run, and then there is nothing to undo.
    if (!_subscribed) {
        return;
    }
    OnGetMoney.Unsubscribe(this, &PopupMessege::ShowMoney);
    OnGetBooster.Unsubscribe(this, &PopupMessege::ShowBooster);
    NotEnoughtMoney.Unsubscribe(this, &PopupMessege::Show);
    NotStitial.Unsubscribe(this, &PopupMessege::ShowNotStitial);
}

// Returns whether the message was taken, so the callers play their sound only for a message that
// is shown. A refused one is not queued.
bool PopupMessege::Begin(bool happy, const std::string& text) {
    if (_isProcess) {
        return false;
    }
    // Claimed before the animation starts, so a second event in the same frame is refused as well.
    _isProcess = true;
    if (_catSmile != nullptr) {
        _catSmile->SetActive(happy);
    }
    if (_catSad != nullptr) {
        _catSad->SetActive(!happy);
    }
    if (_memssegeText != nullptr) {
        _memssegeText->SetText(text);
    }
    ShowOn().Forget();
    return true;
}

void PopupMessege::ShowMoney(int money) {
    if (Begin(true, RewardTexts::Format("MoneyPop", std::to_string(money)))) {
        AudioController::Play(SoundType::Buy, 1.0f);
    }
}

void PopupMessege::ShowBooster(Booster booster) {
    if (Begin(true, RewardTexts::Format("BoosterPop", RewardTexts::BoosterTitle(booster)))) {
        AudioController::Play(SoundType::Buy, 1.0f);
    }
}

void PopupMessege::Show() {
    Begin(false, RewardTexts::Translate("NEM"));
}

void PopupMessege::ShowNotStitial() {
    Begin(false, RewardTexts::Translate("Stitial"));
}

float PopupMessege::BottomInset() const {
    // What the safe area leaves free at the bottom (the banner), in the parent's units.
    const eng::GameObject* parent = GetGameObject().Parent();
    auto* parentRect = parent != nullptr ? parent->GetComponent<eng::ui::RectTransform>() : nullptr;
    const eng::Vector2 screen = eng::ui::UiScreen::Size();
    // Also keeps the division below from a screen height of zero.
    if (parentRect == nullptr || screen.y <= 0.0f) {
        return 0.0f;
    }
    const eng::Rect safe = eng::ui::UiScreen::SafeArea();
    // The safe area's y counts from the top here. On a screen 2000 pixels high with y 100 and
    // height 1800, 100 pixels are free; in a parent 1000 units high that is 100 * 1000 / 2000 = 50
    // units.
    const float freePixels = screen.y - safe.y - safe.height;
    return freePixels > 0.0f ? freePixels * parentRect->Size().y / screen.y : 0.0f;
}

eng::Task<void> PopupMessege::ShowOn() {
    // The component may be destroyed during each wait below, so members are touched again only
    // after this reference is checked.
    eng::Ref<PopupMessege> self(this);
    const eng::TweenDef slide = eng::tweens::Def(SLIDE_SECONDS, eng::Ease::OutBack);
    // Not awaited, so it runs beside the slide, which takes the same time.
    eng::uitweens::Fade(*_canvasGroup, 1.0f, eng::tweens::Def(SLIDE_SECONDS));
    // With a height of 400 and an inset of 50 the toast rises from -400 to 450. Slide, hold and
    // return take 0.5 + 1 + 0.5 = 2 seconds.
    co_await eng::uitweens::AnchorPos(*_thisTransform, {0.0f, _height + BottomInset()}, slide);
    if (!self) {
        co_return;
    }
    co_await eng::async::Delay(HOLD_MS);
    if (!self) {
        co_return;
    }
    eng::uitweens::Fade(*_canvasGroup, 0.0f, eng::tweens::Def(SLIDE_SECONDS));
    co_await eng::uitweens::AnchorPos(*_thisTransform, {0.0f, -_height}, slide);
    if (self) {
        // Only from here on is the next message accepted.
        _isProcess = false;
    }
}
