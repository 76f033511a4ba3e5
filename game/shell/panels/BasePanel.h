#pragma once

#include "core/Component.h"
#include "tween/Tween.h"
#include "shell/panels/IUIState.h"

namespace eng::ui {
class Button;
class CanvasGroup;
}  // namespace eng::ui

// Every page and popup: fades its canvas group in over 0.5 s when opened and out when closed.
// IsOpen is true from the end of the open fade until the close fade has finished.
class BasePanel : public eng::Component, public IUIState {
  public:
    static constexpr float FADE_SECONDS = 0.5f;

    UIState State = UIState::Menu;
    eng::ui::RectTransform* Rect = nullptr;
    // The group the fades animate; taken from the panel's own object when not set.
    eng::ui::CanvasGroup* CanvasGroup = nullptr;
    bool IsOpen = false;
    // Fades on unscaled time: for panels shown while the game's time is held.
    bool UnscaledFades = false;
    // What Esc (the pad's right button) presses on this panel: its close or back button; null
    // when going back means nothing here.
    eng::ui::Button* BackButton = nullptr;

    UIState GetState() const override { return State; }
    void SetState(UIState state) override { State = state; }
    eng::ui::RectTransform* GetRect() const override { return Rect; }
    void SetRect(eng::ui::RectTransform* rect) override { Rect = rect; }

    // Already active: completes at once, no fade. Panels with content override and call these.
    eng::Task<void> Open() override;
    // Also during the open fade: the fade-in stops where it is, IsOpen never turns true and the
    // panel fades out from there, so a close the player asked for is never lost.
    eng::Task<void> Close() override;
    // True from the start of the open fade until it ends or a close stops it.
    bool IsOpening() const { return _opening; }

    void Awake() override;

  private:
    eng::ui::CanvasGroup* Group();

    bool _opening = false;
    int _openSerial = 0;
    eng::Tween _openFade;

  protected:
    eng::TweenDef FadeDef() const;
};
