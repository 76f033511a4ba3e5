#include "account/flows/VelmoraIdentity.h"

#include <string>

#include "account/flows/Context.h"
#include "account/flows/ContextBuilder.h"
#include "account/flows/LiteStateMachine.h"
#include "account/flows/RequestClient.h"
#include "account/flows/ResourceAssetProvider.h"
#include "account/flows/ResourceAssets.h"
#include "account/flows/StateAuthorization.h"
#include "account/flows/StateBootstrap.h"
#include "account/flows/StateLogout.h"
#include "account/flows/StateRegistration.h"
#include "account/flows/StateRestorePassword.h"
#include "account/flows/StateWelcome.h"
#include "account/flows/UserProfile.h"
#include "account/flows/VelmoraIdConfig.h"
#include "account/flows/VelmoraSignal.h"
#include "account/net/AccountSettings.h"
#include "account/net/Constants.h"
#include "account/net/HelperConsole.h"
#include "account/net/SecurityClient.h"
#include "account/net/VelmoraGame.h"
#include "account/ui/VelmoraLocalization.h"
#include "async/Scheduler.h"
#include "core/DeploymentSettings.h"
#include "core/GameObject.h"
#include "core/Log.h"

namespace VelmoraID {
namespace {

// What start-up creates and keeps for the life of the process.
struct Module {
    // Declaration order matters: members are destroyed in reverse, so StateMachine and Requests go
    // before the context they were built with, and Security, whose address Requests receives, goes
    // last.
    std::optional<SecurityClient> Security;
    std::unique_ptr<VelmoraSignal> SignalService;
    std::unique_ptr<Context> ModuleContext;
    std::unique_ptr<RequestClient> Requests;
    std::unique_ptr<LiteStateMachine> StateMachine;
};

Module& TheModule() {
    static Module module;
    return module;
}

}  // namespace

void VelmoraIdentity::AutoInitialize() {
    // Start-up waits on later frames; without the frame loop's scheduler it could never resume.
    if (!eng::Scheduler::HasCurrent()) {
        eng::Log::Error("The account module needs the frame loop to start; it stays off");
        return;
    }
    Initialize().Forget();
}

eng::Task<std::optional<VelmoraIdConfig>> VelmoraIdentity::LoadConfig() {
    // Lives in the coroutine frame, so the provider outlasts the load it is asked for.
    ResourceAssetProvider<TextAsset> provider;
    auto asset = co_await provider.LoadAsync(std::string(VelmoraIdConfig::RESOURCE));
    if (!asset) {
        eng::Log::Error("The account module's configuration " +
                        std::string(VelmoraIdConfig::RESOURCE) + " is missing");
        co_return std::nullopt;
    }
    std::string error;
    auto config = VelmoraIdConfig::Parse(asset->Text, error);
    if (!config) {
        eng::Log::Error("The account module's configuration is unreadable: " + error);
        co_return std::nullopt;
    }
    HelperConsole::Log("Config loaded!", LogColor::green, Constants::NAME::MODULE);
    co_return config;
}

eng::Task<void> VelmoraIdentity::Initialize() {
    if (_isInitialized) {
        co_return;
    }
    auto config = co_await LoadConfig();
    if (!config || !config->AutoInitialize()) {
        GiveUp();
        co_return;
    }
    const eng::DeploymentSettings& deployment = eng::DeploymentSettings::Instance();
    if (!AccountSettings::AnyGiven(deployment)) {
        // A build without an account service (a developer's first run): no problem to report.
        eng::Log::Console(
            "Velmora ID is off: no account service is configured (--config, see config/README.md)");
        GiveUp();
        co_return;
    }
    std::string error;
    auto settings = AccountSettings::Load(deployment, AccountSettings::Use::Client, error);
    if (!settings) {
        eng::Log::Error("The account module cannot start: " + error);
        GiveUp();
        co_return;
    }
    Module& module = TheModule();
    module.Security = settings->CreateSecurityClient(VelmoraGame::Version(), error);
    if (!module.Security) {
        eng::Log::Error("The account module cannot start: " + error);
        GiveUp();
        co_return;
    }
    module.SignalService = std::make_unique<VelmoraSignal>();
    auto bootstrap = std::make_shared<StateBootstrap>();
    VelmoraGame::SetupGame(GameOption{settings->GameId});
    VelmoraLocalization::Initialize();
    module.ModuleContext = ContextBuilder::Build(*config);
    if (!module.ModuleContext) {
        GiveUp();
        co_return;
    }
    module.ModuleContext->Navigation = {&VelmoraIdentity::Authorization,
                                        &VelmoraIdentity::Registration,
                                        &VelmoraIdentity::RestorePassword};
    module.ModuleContext->AuthStateChanged = &OnAuthStateChanged;
    RequestClient::Def requests;
    requests.BaseUrl = settings->BaseUrl;
    requests.Security = &*module.Security;
    requests.GameId = VelmoraGame::Id();
    requests.AppVersion = std::string(VelmoraGame::Version());
    requests.Transport = _transport;
    module.Requests = std::make_unique<RequestClient>(*module.ModuleContext, requests);
    module.StateMachine = std::make_unique<LiteStateMachine>(*module.ModuleContext);
    co_await module.StateMachine->GoTo(bootstrap);
    module.SignalService->Initialize(*module.ModuleContext);
    _isInitialized = true;
}

void VelmoraIdentity::GiveUp() {
    _isUnavailable = true;
    if (OnUnavailable.HasSubscribers()) {
        OnUnavailable.Raise();
    }
}

bool VelmoraIdentity::Ready(const char* operation) {
    // The state machine exists before the flag is set; testing the flag keeps outside moves away
    // while the bootstrap state is still being entered.
    if (_isInitialized && TheModule().StateMachine) {
        return true;
    }
    eng::Log::Warning(std::string("The account module is not running; ") + operation +
                      " is ignored");
    return false;
}

eng::Task<void> VelmoraIdentity::GoToState(std::shared_ptr<IState> state) {
    if (!Ready("a window move")) {
        return eng::CompletedTask();
    }
    return TheModule().StateMachine->GoTo(std::move(state));
}

eng::Task<void> VelmoraIdentity::Welcome() {
    if (!Ready("Welcome")) {
        return eng::CompletedTask();
    }
    return TheModule().StateMachine->GoTo(std::make_shared<StateWelcome>());
}

eng::Task<void> VelmoraIdentity::Authorization() {
    // Ready is asked first, so a module that is off logs a warning, while a user who is already
    // signed in makes the call end silently.
    if (!Ready("Authorization") || UserProfile::IsAuthorized()) {
        return eng::CompletedTask();
    }
    return TheModule().StateMachine->GoTo(
        std::make_shared<StateAuthorization>(*TheModule().ModuleContext, OnAuthStateChanged));
}

eng::Task<void> VelmoraIdentity::Registration() {
    if (!Ready("Registration") || UserProfile::IsAuthorized()) {
        return eng::CompletedTask();
    }
    return TheModule().StateMachine->GoTo(
        std::make_shared<StateRegistration>(*TheModule().ModuleContext));
}

eng::Task<void> VelmoraIdentity::RestorePassword() {
    if (!Ready("RestorePassword")) {
        return eng::CompletedTask();
    }
    return TheModule().StateMachine->GoTo(
        std::make_shared<StateRestorePassword>(*TheModule().ModuleContext));
}

eng::Task<void> VelmoraIdentity::Logout() {
    // The condition is the reverse of the one in Authorization: without a signed-in user there is
    // nothing to sign out, and the task is already complete.
    if (!Ready("Logout") || !UserProfile::IsAuthorized()) {
        return eng::CompletedTask();
    }
    return TheModule().StateMachine->GoTo(
        std::make_shared<StateLogout>(*TheModule().ModuleContext, OnAuthStateChanged));
}

Context* VelmoraIdentity::ModuleContext() {
    return TheModule().ModuleContext.get();
}

void VelmoraIdentity::Shutdown() {
    Module& module = TheModule();
    module.StateMachine.reset();
    module.Requests.reset();
    if (module.ModuleContext) {
        if (auto* runtime = module.ModuleContext->VelmoraIdRuntime.Get()) {
            eng::GameObject::DestroyImmediate(&runtime->GetGameObject());
        }
    }
    VelmoraSignal::ForgetContext();
    module.ModuleContext.reset();
    module.SignalService.reset();
    module.Security.reset();
    VelmoraSignal::Reset();
    UserProfile::Reset();
    VelmoraLocalization::Reset();
    _isUnavailable = false;
    OnUnavailable.Clear();
    OnAuthStateChanged.Clear();
    VelmoraGame::SetupGame(GameOption{});
    _isInitialized = false;
    _transport = nullptr;
}

}  // namespace VelmoraID
