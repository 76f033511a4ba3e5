// Start-up and the state machine's moves through the facade.
#include <gtest/gtest.h>

#include "account/flows/AccountButton.h"
#include "account/flows/AuthorizationModel.h"
#include "account/flows/ModelLogout.h"
#include "account/flows/RestorePasswordModel.h"
#include "account/flows/UserProfile.h"
#include "account/ui/AuthorizationWindow.h"
#include "account/ui/RegistrationWindow.h"
#include "account/ui/RestoreWindow.h"
#include "account/ui/VelmoraIdentityCanvas.h"
#include "account/ui/WelcomeWindow.h"
#include "core/Log.h"
#include "game/account/AccountFixture.h"

namespace VelmoraID::testing {
namespace {

// Checks start-up, the moves between windows, sign-out and local refusals through the static
// facade. The fixture's transport records requests and On scripts the answers, so a test can prove
// what was sent and, by comparing counts, that nothing was. Most tests call Start first; those
// about a blocked start-up call AutoInitialize themselves. Where only the signed-in state matters,
// UserProfile::Authorize sets it directly, without a sign-in request.
class FacadeTest : public AccountFixture {};

TEST_F(FacadeTest, StartUpBuildsOneRootAndSendsOneGuestStartPing) {
    ASSERT_TRUE(Start());
    auto* root = world->Find("VelmoraCore");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(root->SurvivesSceneLoad());
    EXPECT_EQ(OpenWindowCount(), 0);
    Step(5);
    auto pings = SentTo("/api/v1/auth/start");
    ASSERT_EQ(pings.size(), 1u);
    // With nobody signed in, both the token and the mail hash are sent as the text "0", not left
    // out or empty.
    EXPECT_EQ(pings[0].Body, (nlohmann::json{{"atoken", "0"},
                                             {"gmid", "4242"},
                                             {"gmver", std::string(VelmoraGame::Version())},
                                             {"mhash", "0"}}));

    // A second start-up changes nothing.
    auto again = VelmoraIdentity::Initialize();
    // The task is already complete on return, with no step in between, and the root count below
    // stays at 1.
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(world->RootCount(), 1u);
}

TEST_F(FacadeTest, SwitchedOffItLoadsTheAssetAndNothingElse) {
    // Replaces the configuration before start-up reads it, so the switch is off from the first
    // frame.
    eng::Resources::RegisterText("config/VelmoraIdConfig.json", R"({"AutoInitialize": false})");
    eng::LogCapture log;
    VelmoraIdentity::AutoInitialize();
    // Thirty steps give a delayed start the chance to show itself before the checks that nothing
    // happened.
    Step(30);
    EXPECT_FALSE(VelmoraIdentity::IsInitialized());
    EXPECT_EQ(world->Find("VelmoraCore"), nullptr);
    EXPECT_TRUE(transport->Requests().empty());

    // A move asked for before start-up must finish at once, so a caller awaiting it cannot hang,
    // and must leave one log entry instead of building the root.
    auto welcome = VelmoraIdentity::Welcome();
    EXPECT_TRUE(welcome.IsCompleted());
    EXPECT_EQ(log.CountContaining("Welcome is ignored"), 1u);
    EXPECT_EQ(world->Find("VelmoraCore"), nullptr);
}

TEST_F(FacadeTest, StartUpStopsOnMissingPartsAndTheGameGoesOn) {
    // Each case damages one thing start-up needs and names a fragment of the log message that must
    // result.
    struct Case {
        const char* name;
        std::function<void()> breakIt;
        const char* logged;
    };
    const Case cases[] = {
        {"no configuration asset",
         [] { eng::Resources::RegisterText("config/VelmoraIdConfig.json", "not json"); },
         "configuration is unreadable"},
        {"no root resource", [] { eng::Resources::Clear(); },
         "root resource VelmoraCore is missing"},
        {"no secret keys",
         [] { eng::DeploymentSettings::Instance().Set("account.secret_keys", ""); },
         "cannot start"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.breakIt();
        // The capture begins after the damage is done and is new in each pass, so a message from
        // an earlier case cannot satisfy this one.
        eng::LogCapture log;
        VelmoraIdentity::AutoInitialize();
        Step(30);
        EXPECT_FALSE(VelmoraIdentity::IsInitialized());
        EXPECT_GE(log.CountContaining(c.logged), 1u);
        // The recorded requests are not cleared between passes, so this also covers the cases
        // already run.
        EXPECT_TRUE(transport->Requests().empty());
        // Everything a case may have damaged is set up again, whichever case it was, so the next
        // one starts from a working state with only its own part broken.
        VelmoraIdentity::Shutdown();
        VelmoraIdentity::UseTransport(transport.get());
        RegisterAccountPrefabs();
        eng::Resources::RegisterText("config/VelmoraIdConfig.json", R"({"AutoInitialize": true})");
        ASSERT_TRUE(eng::DeploymentSettings::Instance().LoadFile(ACCOUNT_DEPLOYMENT));
    }
}

TEST_F(FacadeTest, EachMoveShowsOneWindowAndClosingLeavesNone) {
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Await(VelmoraIdentity::Welcome()));
    auto* welcome = OpenWindow<WelcomeWindow>("WelcomeCanvas");
    ASSERT_NE(welcome, nullptr);
    // The count stays at 1 through the following moves, which shows that each new window replaces
    // the one before instead of covering it.
    EXPECT_EQ(OpenWindowCount(), 1);

    // The welcome window's login button leads to the sign-in window, with the indicator hidden
    // again afterwards.
    ASSERT_TRUE(Press(welcome->LoginButtonWidget()->Button()));
    ASSERT_NE(OpenWindow<AuthorizationWindow>("AuthorizationCanvas"), nullptr);
    EXPECT_EQ(OpenWindowCount(), 1);
    auto* canvas = world->Find("VelmoraCore")->GetComponent<VelmoraIdentityCanvas>();
    EXPECT_FALSE(canvas->IsLoadingShown());

    ASSERT_TRUE(
        Press(OpenWindow<AuthorizationWindow>("AuthorizationCanvas")->GoToRegistrationButton()));
    ASSERT_NE(OpenWindow<RegistrationWindow>("RegistrationCanvas"), nullptr);
    EXPECT_EQ(OpenWindowCount(), 1);

    // This move comes from the facade while the registration window is open, not from a button
    // inside it, and must replace that window just the same.
    ASSERT_TRUE(Await(VelmoraIdentity::RestorePassword()));
    auto* restore = OpenWindow<RestoreWindow>("RestorePasswordCanvas");
    ASSERT_NE(restore, nullptr);
    EXPECT_EQ(OpenWindowCount(), 1);

    ASSERT_TRUE(Press(restore->CloseWindowButton()));
    EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(FacadeTest, SignedInTheSignInAndRegistrationMovesAreRefused) {
    ASSERT_TRUE(Start());
    // Signs in on the profile alone, which is enough for the facade to refuse the moves below.
    UserProfile::Authorize("hash", "player", "token");
    ASSERT_TRUE(Await(VelmoraIdentity::Welcome()));
    // Both moves share one signature, so the loop can call them through function pointers.
    for (auto move : {&VelmoraIdentity::Authorization, &VelmoraIdentity::Registration}) {
        auto task = move();
        EXPECT_TRUE(task.IsCompleted());
        // The task is complete already; the extra steps would reveal a window that opened late.
        Step(3);
        EXPECT_NE(OpenWindow<WelcomeWindow>("WelcomeCanvas"), nullptr);
        EXPECT_EQ(OpenWindowCount(), 1);
    }
    // Recovery opens signed in or not.
    ASSERT_TRUE(Await(VelmoraIdentity::RestorePassword()));
    EXPECT_NE(OpenWindow<RestoreWindow>("RestorePasswordCanvas"), nullptr);
}

TEST_F(FacadeTest, SignOutWhileSignedOutSendsNothing) {
    ASSERT_TRUE(Start());
    // Lets the start ping go out first, so it is part of the count taken next and cannot pass for
    // a sign-out request.
    Step(5);
    const auto before = transport->Requests().size();
    auto task = VelmoraIdentity::Logout();
    EXPECT_TRUE(task.IsCompleted());
    Step(5);
    EXPECT_EQ(transport->Requests().size(), before);
}

TEST_F(FacadeTest, TheSignInWindowTellsOnlyTheSubscribersItWasGiven) {
    ASSERT_TRUE(Start());
    int early = 0;
    int late = 0;
    VelmoraIdentity::OnAuthStateChanged.Subscribe([&] { ++early; });
    On("/api/v1/auth/login", [](const nlohmann::json&) {
        return Ok({{"result", "ok"}, {"atoken", "t"}, {"mhash", "m"}, {"login", "player"}});
    });
    ASSERT_TRUE(Await(VelmoraIdentity::Authorization()));
    // Added while the window is already open, so it is missing from the subscribers the window was
    // given.
    VelmoraIdentity::OnAuthStateChanged.Subscribe([&] { ++late; });
    auto* window = OpenWindow<AuthorizationWindow>("AuthorizationCanvas");
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Type(window->EmailInputFieldWidget()->InputField(), "player"));
    ASSERT_TRUE(Type(window->PasswordInputFieldWidget()->InputField(), "secret1"));
    ASSERT_TRUE(Press(window->LoginButtonWidget()->Button()));
    EXPECT_TRUE(UserProfile::IsAuthorized());
    // One successful sign-in reaches the early subscriber once and the late one not at all.
    EXPECT_EQ(early, 1);
    EXPECT_EQ(late, 0);
}

TEST_F(FacadeTest, TheAccountButtonOpensTheWelcomeWindowOrSignsOut) {
    ASSERT_TRUE(Start());
    auto& canvasRoot = eng::ui::RectTransform::Create("Menu", nullptr).GetGameObject();
    canvasRoot.AddComponent<eng::ui::Canvas>();
    auto* object = eng::Resources::Instantiate(ACCOUNT_BUTTON, &canvasRoot);
    ASSERT_NE(object, nullptr);
    Step();
    auto* title = object->FindChild("Title")->GetComponent<eng::ui::Text>();
    EXPECT_EQ(title->GetText(), "Sign in");

    ASSERT_TRUE(Press(object->GetComponent<eng::ui::Button>()));
    EXPECT_NE(OpenWindow<WelcomeWindow>("WelcomeCanvas"), nullptr);

    // Signed in, the button shows who; it follows the language at once, and a confirmed sign-out.
    UserProfile::Authorize("hash", "player", "token");
    ASSERT_TRUE(localization->SetCurrentLanguage("ru"));
    EXPECT_EQ(title->GetText(), "player");
    auto* account = object->GetComponent<AccountButton>();
    ASSERT_TRUE(Press(object->GetComponent<eng::ui::Button>()));
    // The tap only asks.
    ASSERT_TRUE(account->IsAsking());
    auto* question = world->Find("SignOutQuestion");
    ASSERT_NE(question, nullptr);
    EXPECT_EQ(question->FindChild("Veil/Card/Text")->GetComponent<eng::ui::Text>()->GetText(),
              "Выйти из аккаунта player?");
    Step(5);
    EXPECT_TRUE(UserProfile::IsAuthorized());
    EXPECT_TRUE(SentTo("/api/v1/auth/logout").empty());
    // Kept: nothing happens.
    ASSERT_TRUE(Press(question->FindChild("Veil/Card/Stay")->GetComponent<eng::ui::Button>()));
    EXPECT_FALSE(account->IsAsking());
    EXPECT_TRUE(UserProfile::IsAuthorized());
    // Asked again and confirmed: signed out.
    ASSERT_TRUE(Press(object->GetComponent<eng::ui::Button>()));
    ASSERT_TRUE(Press(question->FindChild("Veil/Card/SignOut")->GetComponent<eng::ui::Button>()));
    EXPECT_FALSE(account->IsAsking());
    EXPECT_FALSE(UserProfile::IsAuthorized());
    EXPECT_EQ(title->GetText(), "Войти");
    EXPECT_EQ(SentTo("/api/v1/auth/logout").size(), 1u);
    // The question goes with its button.
    eng::GameObject::DestroyImmediate(object);
    Step();
    EXPECT_EQ(world->Find("SignOutQuestion"), nullptr);
}

TEST_F(FacadeTest, RefusalsMadeOnTheDeviceAreClientErrorsAndSendNothing) {
    ASSERT_TRUE(Start());
    Step(5);
    // Both services refuse, so the player stays signed out and the repeated calls below meet the
    // check for unchanged data, not the one for being signed in already.
    On("/api/v1/auth/login", [](const nlohmann::json&) { return Refused(114, "Wrong password"); });
    On("/api/v1/auth/password-recover", [](const nlohmann::json&) { return Refused(112, "?"); });
    const Context& context = *VelmoraIdentity::ModuleContext();
    AuthorizationModel signIn(context);
    RestorePasswordModel recovery(context);
    // These first attempts do reach the transport and give each model the data that a repeat is
    // compared with. The count is taken after them.
    ASSERT_TRUE(Await(signIn.Login("player_one", "secret1", true)));
    ASSERT_TRUE(Await(recovery.SendRestorePassword("player_one")));
    const auto sent = transport->Requests().size();

    struct Case {
        const char* name;
        std::function<ResponseContext<RequestOkResult>()> run;
        std::string message;
    };
    // The calls return tasks with different result types. This waits for one and copies only its
    // error part into a common type, so a single table can hold them all.
    auto settle = [this](auto task) {
        EXPECT_TRUE(Await(task));
        auto result = ResultOf(task);
        ResponseContext<RequestOkResult> plain;
        plain.IsError = result.IsError;
        plain.Error = result.Error;
        return plain;
    };
    ModelLogout logout(context);
    const Case cases[] = {
        {"the same sign-in again",
         [&] { return settle(signIn.Login("player_one", "secret1", true)); }, "Старые данные"},
        {"the same recovery login again",
         [&] { return settle(recovery.SendRestorePassword("player_one")); }, "Старые данные"},
        {"a sign-out while signed out", [&] { return settle(logout.SendLogout()); },
         "User is not authorized"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = c.run();
        // Has to stop the test here, since the next lines read through Error, which is expected
        // only on a failure.
        ASSERT_TRUE(result.IsError);
        EXPECT_EQ(result.Error->errorcode, ErrorCode::ClientError);
        EXPECT_EQ(result.Error->message, c.message);
    }
    UserProfile::Authorize("h", "n", "t");
    // A new model and a different login rule out the repeat check, so the refusal can come only
    // from the signed-in state.
    auto signedIn = settle(AuthorizationModel(context).Login("other", "secret9", true));
    EXPECT_EQ(signedIn.Error->message, "You are already signed in!");
    EXPECT_EQ(transport->Requests().size(), sent + 1);  // only the sign-in's start ping
}

}  // namespace
}  // namespace VelmoraID::testing
