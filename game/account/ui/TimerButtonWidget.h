#pragma once

#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "core/Object.h"
#include "core/Time.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace VelmoraID {

// The resend button: after StartTimer it is locked and counts down the seconds of unscaled time
// (it runs while the game's time scale is 0), then becomes usable with its text.
// Idle (locked, showing its text) until the first countdown.
class TimerButtonWidget : public eng::Component {
  public:
    struct Def {
        eng::ui::Button* Button = nullptr;
        eng::ui::Text* Indicator = nullptr;
        int TimerTextSize = 42;
        eng::Color DisabledColor = eng::Color::Hex(0x9a98b0);
        eng::Color EnabledColor = eng::Color::White();
    };

    // Raised when a countdown ends.
    eng::Event<> OnTimerComplete;

    explicit TimerButtonWidget(const Def& def);

    eng::Event<>& OnClick();
    eng::ui::Button* Button() const { return _button.Get(); }
    bool IsTimer() const { return _isTimer; }
    int Seconds() const { return _seconds; }

    void StartTimer(int seconds);
    // The text shown when no countdown runs; shown at once when none does.
    void SetTextButton(std::string_view text);
    // The line above the number during a countdown.
    void SetPrefix(std::string_view prefix);
    // Sets the seconds left only.
    void SetTime(int seconds) {
        _seconds = seconds;
        _endsAt = eng::Time::UnscaledTime() + seconds;
    }

    void Awake() override;
    void Update() override;

  private:
    void ShowCount();
    void ShowText();

    eng::Ref<eng::ui::Button> _button;
    eng::Ref<eng::ui::Text> _indicator;
    int _timerTextSize;
    eng::Color _disabledColor;
    eng::Color _enabledColor;
    bool _isTimer = false;
    int _seconds = 120;
    double _endsAt = 0.0;
    std::string _prefix;
    std::string _text;
    eng::Event<> _detached;
};

}  // namespace VelmoraID
