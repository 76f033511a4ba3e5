#pragma once

#include "tween/Tween.h"

#include "core/Component.h"
#include "shell/panels/IUIState.h"

namespace eng::ui {
class CanvasGroup;
}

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

    UIState GetState() const override { return State; }
    void SetState(UIState state) override { State = state; }
    eng::ui::RectTransform* GetRect() const override { return Rect; }
    void SetRect(eng::ui::RectTransform* rect) override { Rect = rect; }

    // Already active: completes at once, no fade. Panels with content override and call these.
    eng::Task<void> Open() override;
    eng::Task<void> Close() override;

    void Awake() override;

  private:
    eng::ui::CanvasGroup* Group();

  protected:
    eng::TweenDef FadeDef() const;
};
