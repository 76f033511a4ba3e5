/*
 * Turns requests raised on a static event into a close-then-open sequence over the listed panels.
 * OpenPanel only starts the coroutine; _isProcess guards the closing part of it.
 */
#include "shell/panels/UIStateMachine.h"

#include <string>

#include "core/Log.h"
#include "core/Object.h"
#include "shell/panels/BasePanel.h"

eng::Task<void> UIStateMachine::Boot() {
    eng::Ref<UIStateMachine> self(this);
    co_await BaseBoot::Boot();
    if (!self) {
        co_return;
    }
    OnOpenPanel.Subscribe(this, &UIStateMachine::OpenPanel);
    // The static event outlives this object, so OnDestroy has to unsubscribe, but only if Boot got
    // this far.
    _subscribed = true;
    OpenPanel(UIState::Loading, false);
}

void UIStateMachine::OnDestroy() {
    if (_subscribed) {
        OnOpenPanel.Unsubscribe(this, &UIStateMachine::OpenPanel);
        _subscribed = false;
    }
}

void UIStateMachine::OpenPanel(UIState state, bool isAdditional) {
    OpenPanelAsync(state, isAdditional).Forget();
}

eng::Task<void> UIStateMachine::OpenPanelAsync(UIState state, bool isAdditional) {
    eng::Log::Info(std::string("Try open ") + UIStateName(state));
    eng::Log::Info(std::string("Is bizy ") + (_isProcess ? "True" : "False"));
    if (_isProcess) {
        co_return;
    }
    eng::Ref<UIStateMachine> self(this);
    _isProcess = true;
    if (CurrentPanel != nullptr && !isAdditional) {
        co_await CurrentPanel->Close();
        if (!self) {
            co_return;
        }
    }
    // Stays null when no panel has the requested state: the old one is closed and nothing opens.
    CurrentPanel = nullptr;
    for (BasePanel* panel : _panels) {
        if (panel != nullptr && panel->State == state) {
            CurrentPanel = panel;
            break;
        }
    }
    // Cleared before the opening is awaited, so a request made during the fade-in is accepted.
    _isProcess = false;
    if (CurrentPanel != nullptr) {
        co_await CurrentPanel->Open();
    }
}
