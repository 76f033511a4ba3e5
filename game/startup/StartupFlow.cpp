/*
 * Orders the start-up as a chain: save module, audio, sign-in, restore, then the remaining
 * modules. Run awaits the first two and then leaves the rest to events: an auth status leads to
 * Restore, and the save module's restored event leads to BootAll. Modules are held through
 * references that are checked for null at each use. The loading blocker goes up only when a
 * sign-in is started and comes down at the end of BootAll.
 */
#include "startup/StartupFlow.h"

#include "boot/TimeHold.h"

#include "boot/BaseBoot.h"
#include "core/Log.h"
#include "core/Time.h"
#include "persistence/LocalSave.h"
#include "platform/Application.h"
#include "services/AuthResult.h"
#include "services/IGameServices.h"
#include "services/Services.h"
#include "blockers/LoaderBlocker.h"

namespace {

void SetBlocker(bool shown) {
    if (LoaderBlocker::OnSetBlockerState.HasSubscribers()) {
        LoaderBlocker::OnSetBlockerState.Raise(shown);
    }
}

}  // namespace

StartupFlow::StartupFlow(LocalSave* saves, BaseBoot* audio, const std::vector<BaseBoot*>& booters)
    : _saves(saves), _audio(audio) {
    _booters.reserve(booters.size());
    for (BaseBoot* booter : booters) {
        _booters.emplace_back(booter);
    }
}

// Id 0 stands for no focus subscription; otherwise it is removed here because the event belongs to
// the application and outlives this object.
StartupFlow::~StartupFlow() {
    if (_focusSubscription != 0) {
        eng::Application::OnFocusChanged.Unsubscribe(_focusSubscription);
    }
}

void StartupFlow::ApplyFocus(bool hasFocus) {
    TimeHold::SetFocus(hasFocus);
}

// Repeated calls have no further effect, so there is at most one subscription to undo.
void StartupFlow::FollowFocus() {
    if (_focusSubscription == 0) {
        _focusSubscription = eng::Application::OnFocusChanged.Subscribe(&StartupFlow::ApplyFocus);
    }
}

eng::Task<void> StartupFlow::Run() {
    // Held by the coroutine until the restore is asked for; the subscriptions hold it afterwards.
    std::shared_ptr<StartupFlow> self = shared_from_this();
    if (LocalSave* saves = _saves.Get()) {
        co_await saves->Boot();
    }
    if (BaseBoot* audio = _audio.Get()) {
        co_await audio->Boot();
    }
    // Fetched again because the module may have gone away during the two waits above.
    LocalSave* saves = _saves.Get();
    if (saves == nullptr) {
        eng::Log::Error("Start-up has no save module; the game cannot load the record");
        co_return;
    }
    std::weak_ptr<StartupFlow> weak = self;
    // Subscribed before any restore is asked for, so the event cannot be missed. The strong
    // capture keeps this object alive as long as the subscription exists.
    saves->OnDataRestored.Subscribe([self] { self->BootAll(); });

    eng::IGameServices& services = eng::Services::GameServices();
    _authServices = &services;
    // Captured weakly, so the auth event does not extend the flow's life. It has to be in place
    // before TryAuth, because the answer to SignIn arrives through it.
    _authSubscription = services.OnAuthStatusChanged.Subscribe(
        [weak](const eng::AuthResult& result, const std::string& error) {
            if (auto flow = weak.lock()) {
                flow->OnAuthStatusChange(result, error);
            }
        });
    if (services.IsSignedIn()) {
        eng::Log::Info("Authenticated");
        Restore();
    } else {
        TryAuth();
    }
}

void StartupFlow::TryAuth() {
    eng::IGameServices& services = eng::Services::GameServices();
    // Without game services no status would come, so the restore goes ahead without sign-in and
    // without the blocker.
    if (!services.IsAvailable()) {
        Restore();
        return;
    }
    SetBlocker(true);
    services.SignIn();
}

void StartupFlow::OnAuthStatusChange(const eng::AuthResult& result, const std::string& error) {
    // Acts once: on the first status after subscribing, whatever it reports.
    if (_authServices != nullptr) {
        _authServices->OnAuthStatusChanged.Unsubscribe(_authSubscription);
        // Cleared so that another call does not unsubscribe a second time.
        _authServices = nullptr;
    }
    eng::FlowLog::Error("Call auth status change event");
    if (error.empty()) {
        eng::Log::Info("Received auth status change event");
        eng::Log::Info(std::string("Auth status: ") + eng::AuthStatusName(result.Status));
        eng::Log::Info("Local player: " +
                       (result.Player ? result.Player->ToString() : std::string()));
    }
    // Reached with or without an error, so a failed sign-in does not stop the game from loading.
    Restore();
}

void StartupFlow::Restore() {
    if (LocalSave* saves = _saves.Get()) {
        saves->RestoreData();
    }
}

void StartupFlow::BootAll() {
    eng::Log::Info("CallBoot");
    for (const eng::Ref<BaseBoot>& booter : _booters) {
        BaseBoot* module = booter.Get();
        // BootAll runs again on later restores; this check leaves alone the modules that are
        // already booted.
        if (module != nullptr && !module->IsBooted) {
            module->Boot().Forget();
        }
    }
    SetBlocker(false);
}
