/*
 * Routes the static game events to the objects of the play modes. Boot subscribes the handlers;
 * StartSession then switches one mode on and the others off, and remembers its type and input
 * controller. A loss passes through GameOver in two stages: while the second chance is unused the
 * sessions are told to offer it, and once it is used they are ended. Restart and Pause go to a
 * separate flat list of objects, whatever the mode.
 */
#include "merge/SessionsControl.h"

#include <string>

#include "core/GameObject.h"
#include "core/Log.h"
#include "core/Object.h"
#include "merge/BaseSession.h"
#include "merge/GameFieldScaler.h"
#include "merge/ISession.h"
#include "merge/InputController.h"
#include "persistence/PlayerRecord.h"
#include "persistence/LocalSave.h"
#include "render/Camera.h"
#include "shell/audio/AudioController.h"
#include "shell/panels/BasePanel.h"

eng::Task<void> SessionsControl::Boot() {
    eng::Ref<SessionsControl> self(this);
    co_await BaseBoot::Boot();
    // The object can be destroyed while the base boot is awaited, so no member is touched before
    // this check.
    if (!self) {
        co_return;
    }
    const float k =
        GameFieldScaler::FitFactor(eng::Camera::ScreenWidth(), eng::Camera::ScreenHeight());
    // Sessions are only ever shrunk: a factor of 0.8 is passed on, while 1 or more leaves their
    // own scaleCoef as it was.
    if (k < 1.0f) {
        for (BaseSession* session : _fixSessionScale) {
            if (session != nullptr) {
                session->scaleCoef = k;
            }
        }
    }
    // The flag keeps a repeated boot from adding the handlers again, which would run them twice
    // for one event. OnDestroy reads it to know whether there is something to remove.
    if (!_subscribed) {
        OnGameOver.Subscribe(this, &SessionsControl::GameOver);
        OnStartSession.Subscribe(this, &SessionsControl::StartSession);
        OnRestart.Subscribe(this, &SessionsControl::Restart);
        OnPause.Subscribe(this, &SessionsControl::Pause);
        _subscribed = true;
    }
    Current = this;
}

void SessionsControl::OnDestroy() {
    if (_subscribed) {
        OnGameOver.Unsubscribe(this, &SessionsControl::GameOver);
        OnStartSession.Unsubscribe(this, &SessionsControl::StartSession);
        OnRestart.Unsubscribe(this, &SessionsControl::Restart);
        OnPause.Unsubscribe(this, &SessionsControl::Pause);
    }
    // Another instance may have booted since and taken over Current; its pointer must not be
    // cleared here.
    if (Current == this) {
        Current = nullptr;
    }
}

bool SessionsControl::GetIsPlayingState() const {
    return CurrentController != nullptr && CurrentController->IsPlaying;
}

// Null when no entry has the current type. The pointer leads into _sessions, so it holds only
// until that list changes.
const SessionTypeData* SessionsControl::CurrentEntry() const {
    for (const SessionTypeData& entry : _sessions) {
        if (entry.GameType == _currentGameType) {
            return &entry;
        }
    }
    return nullptr;
}

// The entries are walked once: those of other modes have their objects and input switched off,
// those of the requested mode are started. Null objects and a missing controller are skipped, so a
// mode may be set up without them.
void SessionsControl::StartSession(GameType Type) {
    if (_scoreListner != nullptr) {
        _scoreListner->SetActive(Type == GameType::Default);
    }
    if (_lvlCounter != nullptr) {
        _lvlCounter->SetActive(Type == GameType::Arcade);
    }
    eng::FlowLog::Warning(std::string("Start session ") + GameTypeName(Type));
    _currentGameType = Type;
    for (const SessionTypeData& entry : _sessions) {
        eng::GameObject* controllerObject =
            entry.InputController != nullptr ? &entry.InputController->GetGameObject() : nullptr;
        if (entry.GameType != Type) {
            for (eng::GameObject* object : entry.SessionObjects) {
                if (object != nullptr) {
                    object->SetActive(false);
                }
            }
            if (controllerObject != nullptr) {
                controllerObject->SetActive(false);
            }
            continue;
        }
        for (eng::GameObject* object : entry.SessionObjects) {
            if (object == nullptr) {
                continue;
            }
            if (ISession* session = object->GetComponent<ISession>()) {
                // The type is set before the start because a session may branch on it:
                // ScoreListner, for one, decides there whether to listen for points.
                session->SetGameType(Type);
                session->StartSession();
            } else {
                eng::Log::Error("Session object " + object->Name() + " has no session");
            }
            // Activation comes after StartSession, so an object that was inactive is already set
            // up for its mode when it is switched on. An object without a session is logged and
            // still activated.
            object->SetActive(true);
        }
        if (controllerObject != nullptr) {
            controllerObject->SetActive(true);
            CurrentController = entry.InputController;
            // The controller ignores aiming while IsPlaying is false, so activating its object
            // alone would not be enough. IsEnded is cleared for a controller that has been through
            // an earlier game.
            CurrentController->IsPlaying = true;
            CurrentController->IsEnded = false;
        }
    }
}

// The first loss of a game finds the chance unused, calls BeforeEndCall and returns with the game
// still open. A later call with the chance used goes past that block to the real end: listeners
// are told first, then the sessions are ended and the input is switched off.
void SessionsControl::GameOver(GameType Type) {
    const bool used = PlayerRecord::SecondChanceTaken(Type);
    if (Type == GameType::Arcade) {
        // An empty list replaces the saved arcade field on both stages, so a lost level leaves no
        // spheres to restore.
        LocalSave::SaveArcadeSpheresState(std::vector<const ISavedSphere*>{});
    } else if (IsGameOverHandled(used)) {
        // A sphere resting in the fail zone reports the loss on every physics step; one game
        // over is handled once.
        return;
    }
    if (!used) {
        for (const SessionTypeData& entry : _sessions) {
            if (entry.GameType != Type) {
                continue;
            }
            for (eng::GameObject* object : entry.SessionObjects) {
                if (object == nullptr) {
                    continue;
                }
                if (BaseSession* session = object->GetComponent<BaseSession>()) {
                    // The endless field stays saved while the second chance is offered: a game
                    // interrupted there comes back with its offer. The end of the game clears it.
                    if (Type == GameType::Default) {
                        session->ForceSaveRuntimeSpheres();
                    }
                    // Just the objects with a BaseSession take part in the offer; others, such as
                    // the score, are left running until EndSession.
                    session->BeforeEndCall();
                }
            }
        }
        return;
    }
    // Raised before the sessions are ended below, so a listener still finds them as the loss left
    // them.
    if (MergeEvents::OnGameEnded.HasSubscribers()) {
        MergeEvents::OnGameEnded.Raise(Type);
    }
    if (Type == GameType::Arcade) {
        AudioController::Play(SoundType::Lose, 0.0f);
        if (_failArcade != nullptr) {
            _failArcade->Open().Forget();
        }
    }
    for (const SessionTypeData& entry : _sessions) {
        if (entry.GameType != Type) {
            continue;
        }
        for (eng::GameObject* object : entry.SessionObjects) {
            if (object == nullptr) {
                continue;
            }
            if (ISession* session = object->GetComponent<ISession>()) {
                session->EndSession();
            }
            // The arcade objects vanish behind the fail panel, while those of the endless mode
            // stay active after their end. The input is switched off in both cases.
            if (Type == GameType::Arcade) {
                object->SetActive(false);
            }
        }
        if (entry.InputController != nullptr) {
            entry.InputController->GetGameObject().SetActive(false);
        }
    }
}

// True when the endless game has ended, or when its offer is open and the chance is still unused.
// With IsWaitState set and used true the answer is false, which lets GameOver go on to the final
// end.
bool SessionsControl::IsGameOverHandled(bool used) const {
    for (const SessionTypeData& entry : _sessions) {
        if (entry.GameType != GameType::Default) {
            continue;
        }
        for (eng::GameObject* object : entry.SessionObjects) {
            // Objects of the mode without a BaseSession give null here and do not count.
            const BaseSession* session =
                object != nullptr ? object->GetComponent<BaseSession>() : nullptr;
            // While the offer waits, only its own outcome (the chance now used) goes on.
            if (session != nullptr && (session->IsEnded || (!used && session->IsWaitState))) {
                return true;
            }
        }
    }
    return false;
}

// This walks sessions, not the per-mode _sessions, so there is no filter by type and inactive
// objects are restarted too.
void SessionsControl::Restart() {
    for (eng::GameObject* object : sessions) {
        if (object != nullptr) {
            if (ISession* session = object->GetComponent<ISession>()) {
                session->Restart();
            }
        }
    }
}

// The same flat list as in Restart. What a pause does is left to the receiver: InputController and
// ScoreListner, for example, ignore it.
void SessionsControl::Pause(bool pause) {
    for (eng::GameObject* object : sessions) {
        if (object != nullptr) {
            if (ISession* session = object->GetComponent<ISession>()) {
                session->Pause(pause);
            }
        }
    }
}
