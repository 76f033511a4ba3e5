#pragma once

#include <string_view>
#include <vector>

#include "async/Task.h"
#include "core/Component.h"
#include "core/Event.h"
#include "shell/panels/PanelListeners.h"

enum class TutorialKind;

namespace eng {
class GameObject;
namespace ui {
class Button;
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace eng
class TutorStep;

// Walks a new player through four short scripts, each once per player record: the menu script
// on the first menu visit, the default script at the start of the first endless game, the arcade
// script at the first arcade level and the boss script at the first boss level. While a script
// runs the ad service holds back interstitials (OnTutorState). Lives on the tutorial object,
// which is inactive while no script runs.
class TutorBrain : public eng::Component {
  public:
    static constexpr float FADE_SECONDS = 0.5f;
    static constexpr float MOVE_SECONDS = 0.5f;
    // Neither the next button nor a drop advances a step this long after it is shown.
    static constexpr int STEP_GUARD_MS = 1500;

    // Raised by the play sessions after every sphere drop.
    static inline eng::Event<> OnNextStep;

    std::vector<TutorStep*> _steps;
    std::vector<TutorStep*> _stepsArcade;
    std::vector<TutorStep*> _stepsBoss;
    std::vector<TutorStep*> _stepsMenu;
    // The highlight frame and the full-screen dimmer.
    eng::ui::RectTransform* _interactive = nullptr;
    eng::GameObject* _dark = nullptr;
    // Every text that shows the step's text.
    std::vector<eng::ui::Text*> _messeges;
    eng::ui::Button* _nextBtn = nullptr;
    // Mascot pictures and their speech bubbles, by the steps' mascot index.
    std::vector<eng::GameObject*> _cats;
    std::vector<eng::GameObject*> _mesImg;
    eng::ui::CanvasGroup* canv = nullptr;

    const std::vector<TutorStep*>* CurrentSteps = nullptr;
    int CurrentStepID = 0;
    TutorStep* CurrentStep = nullptr;
    int CurrentInteractiveCount = 1;

    // Each starts its script unless the record's flag says it ran already; the flag is set at
    // once and written with the next save.
    void MenuTutor();
    void DefaultTutor();
    void ArcadeTutor();
    void BossTutor();
    void StartTutor(const std::vector<TutorStep*>& steps);
    // Shows the step; after STEP_GUARD_MS the next button and drops advance it.
    eng::Task<void> SetStep(TutorStep* step);
    void NextStep();
    void ShowTutor();
    // The next button: a text step (or one without a zone) advances; an interactive step fades
    // the tutorial out and lets touches through to the zone, and drops advance it from there.
    void HideTutor();
    void PauseStitial();
    void UnPauseStitial();

    // Whether a script is running now.
    bool IsRunning() const { return CurrentSteps != nullptr; }

    // Names the controls the player is using now: a key or a pad changes the step's text.
    void Update() override;
    void OnDestroy() override;

  private:
    void ShowStepText();
    void StartScript(TutorialKind kind, const std::vector<TutorStep*>& steps, const char* name);
    void HideAll();
    void Listen(bool on);

    PanelListeners _next;
    bool _listening = false;
    unsigned _stepSerial = 0;
    std::string_view _shownTerm;
};
