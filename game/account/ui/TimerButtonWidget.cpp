#include "account/ui/TimerButtonWidget.h"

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
    _currentValue = 1.0f;
    if (auto* indicator = _indicator.Get()) {
        indicator->SetColor(_disabledColor);
    }
    ShowCount();
}

void TimerButtonWidget::Update() {
    _currentValue -= eng::Time::UnscaledDeltaTime();
    if (_currentValue > 0.0f) {
        return;
    }
    _seconds -= 1;
    _currentValue = 1.0f;
    ShowCount();
    if (_seconds > 0) {
        return;
    }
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
