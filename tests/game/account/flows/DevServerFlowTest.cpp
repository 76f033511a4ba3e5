// The whole module against the development service: registration with the e-mailed code, sign-out,
// sign-in by nickname, password recovery, all through the real windows over loopback HTTP.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "account/flows/UserProfile.h"
#include "account/net/SecurityClient.h"
#include "account/ui/AuthorizationWindow.h"
#include "account/ui/RegistrationWindow.h"
#include "account/ui/RestoreWindow.h"
#include "game/account/AccountFixture.h"
#include "game/account/DevAccountServer.h"
#include "platform/HttpClient.h"

namespace VelmoraID::testing {
namespace {

// Runs the account windows against a service started for this test, with a real HTTP client in
// place of the fixture's scripted transport. SetUp starts the service, points the base URL at its
// port and only then initializes the module. Answers arrive over sockets in real time, so RunReal
// steps the world and sleeps until a condition holds, and Shown builds on it. The one test is a
// single ordered story: each stage relies on the account, password or code that the stage before
// left on the service.
class DevServerFlowTest : public AccountFixture {
  public:
    void SetUp() override {
        AccountFixture::SetUp();
        http = std::make_unique<eng::HttpClient>();
        // The world gets a raw pointer while this fixture keeps ownership, so the client must
        // outlive the world's use of it.
        world->AddSystem(http.get());
        VelmoraIdentity::UseTransport(http.get());
        serverDir = fs::path(dataDir.Path()) / "service";
        fs::create_directories(serverDir);
        server = std::make_unique<DevAccountServer>(ACCOUNT_SERVER_BINARY, ACCOUNT_DEPLOYMENT,
                                                    serverDir, std::vector<std::string>{});
        // A failed assertion here ends SetUp and makes gtest skip the test body, so no window is
        // driven without a service.
        ASSERT_GT(server->Port(), 0);
        // The port is known only once the service runs, and the module must find the address in
        // the settings when it starts, so this sits between the two.
        eng::DeploymentSettings::Instance().Set(
            "account.base_url", "http://127.0.0.1:" + std::to_string(server->Port()));
        VelmoraIdentity::AutoInitialize();
        ASSERT_TRUE(RunReal([] { return VelmoraIdentity::IsInitialized(); }));
    }
    void TearDown() override {
        // The base teardown goes first, while the service is still up and the HTTP client still
        // exists.
        AccountFixture::TearDown();
        server.reset();
    }

    // The condition is tested before the deadline and before any step, so one that already holds
    // costs no frame. With at least 1 ms of sleep per turn, the 20 second limit allows at most
    // about 20000 turns. False means the time ran out.
    bool RunReal(const std::function<bool()>& condition) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition()) {
            if (std::chrono::steady_clock::now() > deadline) {
                return false;
            }
            Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool Shown(Form* form) {
        return RunReal([form] { return form->GetGameObject().ActiveSelf(); });
    }
    // Reports false for a missing button or a refused press. The two steps only let the press take
    // effect; the service's answer may come later, so callers wait for its result with Shown or
    // RunReal.
    bool PressReal(eng::ui::Button* button) {
        if (button == nullptr || !button->Press()) {
            return false;
        }
        Step(2);
        return true;
    }

    std::unique_ptr<eng::HttpClient> http;
    fs::path serverDir;
    std::unique_ptr<DevAccountServer> server;
};

TEST_F(DevServerFlowTest, RegisterSignOutSignInByNicknameAndRecoverThePassword) {
    const std::string mail = "pilot@example.com";
    int changes = 0;
    // Subscribed before any window opens, because a sign-in window does not tell subscribers added
    // after it was opened.
    VelmoraIdentity::OnAuthStateChanged.Subscribe([&] { ++changes; });

    ASSERT_TRUE(Await(VelmoraIdentity::Registration()));
    auto* registration = OpenWindow<RegistrationWindow>("RegistrationCanvas");
    ASSERT_NE(registration, nullptr);
    Type(registration->EmailInputFieldWidget()->InputField(), mail);
    Type(registration->NicknameInputFieldWidget()->InputField(), "pilot_7");
    ASSERT_TRUE(PressReal(registration->ApplyMetadataLoadingWidget()->Button()));
    ASSERT_TRUE(Shown(registration->PasswordsForm()));
    Type(registration->PasswordInputFieldWidget()->InputField(), "Secret12");
    Type(registration->RepeatPasswordInputFieldWidget()->InputField(), "Secret12");
    ASSERT_TRUE(PressReal(registration->PasswordButton()));
    ASSERT_TRUE(Shown(registration->VerificationCodeForm()));
    const std::string code = server->LoggedCode("Verification code for " + mail + ": ");
    // Checking the form of the code here makes a missing log entry fail at once, instead of as a
    // timeout on the next form.
    ASSERT_TRUE(SecurityClient::ValidateVerificationCode(code)) << "no code in the service log";
    Type(registration->VerificationCodeWidget()->VerificationCodeInputField(), code);
    ASSERT_TRUE(PressReal(registration->AcceptVerificationCodeLoadingWidget()->Button()));
    ASSERT_TRUE(Shown(registration->RegistrationCompletedForm()));
    EXPECT_TRUE(UserProfile::IsAuthorized());
    EXPECT_EQ(UserProfile::MailHash(), SecurityClient::Hash(mail));
    // The whole registration counts as one change; the forms in between must not report any.
    EXPECT_EQ(changes, 1);

    // The token the registration gave is good for the sign-out.
    auto logout = VelmoraIdentity::Logout();
    // Completion depends on the service's answer, so it is awaited in real time.
    ASSERT_TRUE(RunReal([&] { return logout.IsCompleted(); }));
    EXPECT_FALSE(UserProfile::IsAuthorized());
    EXPECT_EQ(changes, 2);

    ASSERT_TRUE(Await(VelmoraIdentity::Authorization()));
    auto* signIn = OpenWindow<AuthorizationWindow>("AuthorizationCanvas");
    ASSERT_NE(signIn, nullptr);
    // The nickname goes into the e-mail field, which accepts either as the login.
    Type(signIn->EmailInputFieldWidget()->InputField(), "pilot_7");
    Type(signIn->PasswordInputFieldWidget()->InputField(), "Wrong123");
    ASSERT_TRUE(PressReal(signIn->LoginButtonWidget()->Button()));
    ASSERT_TRUE(RunReal([&] { return signIn->PasswordInputFieldWidget()->HasError(); }));
    // A refused sign-in must leave the window usable, so the button has to become pressable again
    // after the error shows.
    EXPECT_TRUE(RunReal([&] { return signIn->LoginButtonWidget()->Button()->IsInteractable(); }));

    // Recovery from the sign-in window, then the new password signs in.
    ASSERT_TRUE(PressReal(signIn->GoToRestorePasswordButton()));
    auto* restore = OpenWindow<RestoreWindow>("RestorePasswordCanvas");
    ASSERT_NE(restore, nullptr);
    Type(restore->LoginFieldWidget()->InputField(), "pilot_7");
    ASSERT_TRUE(PressReal(restore->RestorePasswordLoadingButton()->Button()));
    ASSERT_TRUE(Shown(restore->VerificationCodeForm()));
    // The nickname was typed, yet the log line carries the address: the service has to find the
    // account's mail from the nickname.
    const std::string recovery = server->LoggedCode("Password recovery code for " + mail + ": ");
    ASSERT_TRUE(SecurityClient::ValidateVerificationCode(recovery));
    Type(restore->VerificationCodeWidget()->VerificationCodeInputField(), recovery);
    ASSERT_TRUE(PressReal(restore->AcceptVerificationCodeLoadingWidget()->Button()));
    ASSERT_TRUE(Shown(restore->PasswordsForm()));
    // It differs from the registered password, so the last sign-in can succeed only if the
    // recovery really changed it.
    Type(restore->PasswordInputFieldWidget()->InputField(), "Fresh345");
    Type(restore->RepeatPasswordInputFieldWidget()->InputField(), "Fresh345");
    ASSERT_TRUE(PressReal(restore->SetNewPasswordLoadingButton()->Button()));
    ASSERT_TRUE(Shown(restore->RestoreCompleteForm()));

    ASSERT_TRUE(PressReal(restore->RestorePasswordOkBtutton()));
    EXPECT_EQ(OpenWindowCount(), 0);
    ASSERT_TRUE(Await(VelmoraIdentity::Authorization()));
    // The earlier pointer belonged to a window that has since closed, so the new one has to be
    // looked up.
    signIn = OpenWindow<AuthorizationWindow>("AuthorizationCanvas");
    ASSERT_NE(signIn, nullptr);
    Type(signIn->EmailInputFieldWidget()->InputField(), "pilot_7");
    Type(signIn->PasswordInputFieldWidget()->InputField(), "Fresh345");
    ASSERT_TRUE(PressReal(signIn->LoginButtonWidget()->Button()));
    ASSERT_TRUE(Shown(signIn->AuthorizationCompleteForm()));
    EXPECT_TRUE(UserProfile::IsAuthorized());
    EXPECT_EQ(UserProfile::Nickname(), "pilot_7");
    // Registration made it 1, the sign-out 2 and this sign-in 3; the wrong password and the
    // recovery added nothing.
    EXPECT_EQ(changes, 3);
}

}  // namespace
}  // namespace VelmoraID::testing
