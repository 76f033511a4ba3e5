#include "account/ui/TimerButtonWidget.h"

#include <cmath>

#include "core/Time.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace VelmoraID {

TimerButtonWidget::TimerButtonWidget(const Def& def)
    : _button(def.Button),
      _indicator(def.Indicator),
      _timerTextSize(def.TimerTextSize),
      _disabledColor(def.DisabledColor),
      _enabledColor(def.EnabledColor) {}

eng::Event<>& TimerButtonWidget::OnClick() {
    auto* button = _button.Get();
    return button != nullptr ? button->OnClick : _detached;
}

void TimerButtonWidget::Awake() {
    // A countdown started while the button's form was still hidden keeps running.
    if (_isTimer) {
        return;
    }
    SetEnabled(false);
    if (auto* button = _button.Get()) {
        button->SetInteractable(false);
    }
}

void TimerButtonWidget::StartTimer(int seconds) {
    _isTimer = true;
    if (auto* button = _button.Get()) {
        button->SetInteractable(false);
    }
    SetEnabled(true);
    _seconds = seconds;
    _endsAt = eng::Time::UnscaledTime() + seconds;
    if (auto* indicator = _indicator.Get()) {
        indicator->SetColor(_disabledColor);
    }
    ShowCount();
}

void TimerButtonWidget::Update() {
    if (!_isTimer) {
        return;
    }
    // Counted on the clock, not in frames: frame steps do not add up to whole seconds.
    const int left = static_cast<int>(std::ceil(_endsAt - eng::Time::UnscaledTime() - 1e-9));
    if (left > 0) {
        if (left != _seconds) {
            _seconds = left;
            ShowCount();
        }
        // A form that takes input again (after a wrong code, say) must not unlock the button
        // before its countdown ends.
        if (auto* button = _button.Get(); button != nullptr && button->IsInteractable()) {
            button->SetInteractable(false);
        }
        return;
    }
    _seconds = 0;
    ShowCount();
    if (auto* button = _button.Get()) {
        button->SetInteractable(true);
    }
    if (auto* indicator = _indicator.Get()) {
        indicator->SetColor(_enabledColor);
    }
    _isTimer = false;
    ShowText();
    if (OnTimerComplete.HasSubscribers()) {
        OnTimerComplete.Raise();
    }
    SetEnabled(false);
}

void TimerButtonWidget::SetTextButton(std::string_view text) {
    _text = text;
    if (!_isTimer) {
        ShowText();
    }
}

void TimerButtonWidget::SetPrefix(std::string_view prefix) {
    _prefix = prefix;
}

void TimerButtonWidget::ShowCount() {
    if (auto* indicator = _indicator.Get()) {
        indicator->SetText(_prefix + "\n<size=" + std::to_string(_timerTextSize) + ">" +
                           std::to_string(_seconds) + "</size>");
    }
}

void TimerButtonWidget::ShowText() {
    if (auto* indicator = _indicator.Get()) {
        indicator->SetText(_text);
    }
}

}  // namespace VelmoraID
