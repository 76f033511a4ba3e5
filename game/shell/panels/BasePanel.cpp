/*
 * Runs the shared open and close fades of a panel and switches its object on before the first and
 * off after the second. _opening and _openSerial link the two: Close clears one and raises the
 * other, which tells a waiting Open that its fade was cut short.
 */
#include "shell/panels/BasePanel.h"

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Object.h"
#include "tween/Tweens.h"
#include "ui/CanvasGroup.h"
#include "ui/UiTweens.h"

void BasePanel::Awake() {
    Group();
}

eng::ui::CanvasGroup* BasePanel::Group() {
    if (CanvasGroup == nullptr) {
        CanvasGroup = GetGameObject().GetComponent<eng::ui::CanvasGroup>();
        if (CanvasGroup == nullptr) {
            CanvasGroup = GetGameObject().AddComponent<eng::ui::CanvasGroup>();
        }
    }
    return CanvasGroup;
}

eng::Task<void> BasePanel::Open() {
    if (GetGameObject().ActiveSelf()) {
        co_return;
    }
    eng::Ref<BasePanel> self(this);
    eng::Log::Info("Open " + GetGameObject().Name());
    // Made transparent before activation, so the panel does not flash at full strength.
    Group()->SetAlpha(0.0f);
    GetGameObject().SetActive(true);
    _opening = true;
    const int serial = ++_openSerial;
    _openFade = eng::uitweens::Fade(*Group(), 1.0f, eng::tweens::Def(FADE_SECONDS));
    co_await _openFade;
    // A close during the fade stopped it: the panel did not open.
    if (self && self->_openSerial == serial && self->_opening) {
        self->_opening = false;
        self->IsOpen = true;
    }
}

eng::Task<void> BasePanel::Close() {
    eng::Ref<BasePanel> self(this);
    if (_opening) {
        _opening = false;
        // Both markers change before Kill, so Open sees them however soon it resumes.
        ++_openSerial;
        _openFade.Kill();
    }
    co_await eng::uitweens::Fade(*Group(), 0.0f, eng::tweens::Def(FADE_SECONDS));
    if (!self) {
        co_return;
    }
    IsOpen = false;
    GetGameObject().SetActive(false);
}
