/*
 * Plays a tutorial as a list of steps, one at a time. Each entry method goes through StartScript,
 * which decides whether the tutorial may run, and StartTutor, which resets the state; SetStep then
 * shows a step and, after a short guard delay, lets it be passed. The next button and the
 * OnNextStep event both end in NextStep, which counts down the step's interactions, moves on, or
 * finishes and records the tutorial. _stepSerial ties each delayed part of SetStep to its own
 * step.
 */
#include "shell/tutorial/TutorBrain.h"

#include <string>

#include "async/Async.h"
#include "common/AdvertisementEvents.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Object.h"
#include "persistence/PlayerRecord.h"
#include "shell/panels/LocalizedLabel.h"
#include "shell/tutorial/TutorStep.h"
#include "tween/Tweens.h"
#include "ui/Button.h"
#include "ui/CanvasGroup.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"
#include "ui/UiTweens.h"

namespace {

void Show(eng::GameObject* object, bool shown) {
    if (object != nullptr) {
        object->SetActive(shown);
    }
}

}  // namespace

void TutorBrain::MenuTutor() {
    StartScript(TutorialKind::Menu, _stepsMenu, "menu");
}

void TutorBrain::DefaultTutor() {
    StartScript(TutorialKind::Default, _steps, "default");
}

void TutorBrain::ArcadeTutor() {
    StartScript(TutorialKind::Arcade, _stepsArcade, "arcade");
}

void TutorBrain::BossTutor() {
    StartScript(TutorialKind::Boss, _stepsBoss, "boss");
}

void TutorBrain::StartScript(TutorialKind kind, const std::vector<TutorStep*>& steps,
                             const char* name) {
    // Without a record nothing is started: its completion could not be kept.
    if (PlayerRecord::Get() == nullptr || PlayerRecord::TutorialCompleted(kind)) {
        return;
    }
    if (steps.empty()) {
        eng::Log::Warning(std::string("The ") + name + " tutorial has no steps");
        return;
    }
    // The object is switched on here and off again in NextStep when the last step is done.
    GetGameObject().SetActive(true);
    PauseStitial();
    PlayerRecord::BeginTutorial(kind);
    eng::Log::Info(std::string("Tutorial started: ") + name);
    StartTutor(steps);
}

void TutorBrain::StartTutor(const std::vector<TutorStep*>& steps) {
    // A script started over an unfinished one replaces it.
    Listen(false);
    _next.DisconnectAll();
    // Only the address is kept, so the vector must outlive the script and its steps must stay
    // valid.
    CurrentSteps = &steps;
    CurrentStepID = 0;
    HideAll();
    // Needs at least one step; StartScript has already turned away an empty list.
    SetStep(steps[0]).Forget();
}

void TutorBrain::HideAll() {
    Show(_dark, false);
    if (_interactive != nullptr) {
        Show(&_interactive->GetGameObject(), false);
    }
    for (eng::GameObject* cat : _cats) {
        Show(cat, false);
    }
    for (eng::GameObject* bubble : _mesImg) {
        Show(bubble, false);
    }
}

void TutorBrain::ShowTutor() {
    if (canv == nullptr) {
        return;
    }
    eng::uitweens::Fade(*canv, 1.0f, eng::tweens::Def(FADE_SECONDS));
    canv->Interactable = true;
    canv->BlocksRaycasts = true;
}

eng::Task<void> TutorBrain::SetStep(TutorStep* step) {
    eng::Ref<TutorBrain> self(this);
    // A newer SetStep raises the counter, so an older one still in its delay sees the difference
    // and gives up.
    const unsigned serial = ++_stepSerial;
    ShowTutor();
    CurrentStep = step;
    ShowStepText();
    eng::ui::RectTransform* zone = step->Zone();
    // Without a zone the whole screen is darkened; with one, the highlight moves to the zone's
    // anchors, position and size.
    if (zone == nullptr) {
        Show(_dark, true);
    } else if (_interactive != nullptr) {
        Show(&_interactive->GetGameObject(), true);
        const eng::TweenDef def = eng::tweens::Def(MOVE_SECONDS);
        const eng::ui::RectValues& to = zone->Values();
        eng::uitweens::Anchors(*_interactive, to.AnchorMin, to.AnchorMax, def);
        eng::uitweens::AnchorPos(*_interactive, to.AnchoredPosition, def);
        eng::uitweens::SizeDelta(*_interactive, to.SizeDelta, def);
    }
    CurrentInteractiveCount = step->InteractiveCount();
    const int cat = step->CattType();
    // Both lists are indexed by the same type, and an index outside a list simply shows nothing
    // from it.
    if (cat >= 0 && static_cast<std::size_t>(cat) < _cats.size()) {
        Show(_cats[static_cast<std::size_t>(cat)], true);
    }
    if (cat >= 0 && static_cast<std::size_t>(cat) < _mesImg.size()) {
        Show(_mesImg[static_cast<std::size_t>(cat)], true);
    }
    // Until the delay is over neither the button nor OnNextStep is connected, so a tap or event
    // meant for the previous step cannot skip this one.
    co_await eng::async::Delay(STEP_GUARD_MS, eng::TimeKind::Scaled);
    // The object is tested before its serial, since it may have been destroyed during the delay.
    if (!self || self->_stepSerial != serial) {
        co_return;
    }
    _next.Connect(_nextBtn, [this] { HideTutor(); });
    Listen(true);
}

void TutorBrain::ShowStepText() {
    if (CurrentStep == nullptr) {
        return;
    }
    // Remembered so that Update can tell when the device last used calls for a different text.
    _shownTerm = LocalizedLabel::ForLastDevice(CurrentStep->Name(), CurrentStep->_keysName,
                                               CurrentStep->_padName);
    const std::string text = LocalizedLabel::Translate(_shownTerm);
    for (eng::ui::Text* message : _messeges) {
        message->SetText(text);
    }
}

// Compares terms each frame but rewrites the text only on a change, for example when the player
// moves from keys to a pad.
void TutorBrain::Update() {
    if (CurrentStep != nullptr &&
        LocalizedLabel::ForLastDevice(CurrentStep->Name(), CurrentStep->_keysName,
                                      CurrentStep->_padName) != _shownTerm) {
        ShowStepText();
    }
}

void TutorBrain::HideTutor() {
    if (CurrentStep == nullptr) {
        return;
    }
    // Steps that only show text are passed by the button itself. Otherwise the panel fades and
    // stops taking input, and the step waits for OnNextStep.
    if (CurrentStep->Zone() == nullptr || CurrentStep->Type() == TutorType::TextOnly) {
        NextStep();
        return;
    }
    if (canv != nullptr) {
        eng::uitweens::Fade(*canv, 0.0f, eng::tweens::Def(FADE_SECONDS));
        canv->Interactable = false;
        canv->BlocksRaycasts = false;
    }
}

void TutorBrain::NextStep() {
    // With a count of 3, the first two calls leave 2 and 1 and return; the third reaches 0 and
    // moves on. A count of 0 or 1 moves on at the first call.
    --CurrentInteractiveCount;
    if (CurrentInteractiveCount > 0) {
        return;
    }
    // Both inputs are cut before the next step starts; SetStep connects them again after its
    // delay.
    Listen(false);
    _next.DisconnectAll();
    HideAll();
    ++CurrentStepID;
    if (CurrentSteps != nullptr && static_cast<std::size_t>(CurrentStepID) < CurrentSteps->size()) {
        SetStep((*CurrentSteps)[static_cast<std::size_t>(CurrentStepID)]).Forget();
        return;
    }
    eng::Log::Info("Tutorial finished");
    CurrentSteps = nullptr;
    // Cleared so that Update and HideTutor do nothing until another script starts.
    CurrentStep = nullptr;
    UnPauseStitial();
    PlayerRecord::FinishTutorial();
    GetGameObject().SetActive(false);
}

void TutorBrain::Listen(bool on) {
    // Repeated calls with the same state do nothing, so there is at most one subscription and
    // callers need not know the current state.
    if (on == _listening) {
        return;
    }
    _listening = on;
    if (on) {
        OnNextStep.Subscribe(this, &TutorBrain::NextStep);
    } else {
        OnNextStep.Unsubscribe(this, &TutorBrain::NextStep);
    }
}

void TutorBrain::PauseStitial() {
    if (AdvertisementEvents::OnTutorState.HasSubscribers()) {
        AdvertisementEvents::OnTutorState.Raise(true);
    }
}

void TutorBrain::UnPauseStitial() {
    if (AdvertisementEvents::OnTutorState.HasSubscribers()) {
        AdvertisementEvents::OnTutorState.Raise(false);
    }
}

void TutorBrain::OnDestroy() {
    // The subscription refers to this object, so it must not outlast it.
    Listen(false);
}
