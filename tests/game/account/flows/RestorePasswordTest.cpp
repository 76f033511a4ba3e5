// The password-recovery window.
#include <gtest/gtest.h>

#include "account/flows/UserProfile.h"
#include "account/ui/AuthorizationWindow.h"
#include "account/ui/RestoreWindow.h"
#include "game/account/AccountFixture.h"

namespace VelmoraID::testing {
namespace {

// Takes a player from a forgotten password to a new one: the login, the e-mailed code, the new
// password, the closing form. The helpers fill in one form each and press its button, with On
// scripting the three service paths and SentTo recording what reached them. What the player types
// on one form is carried on to later requests: the login goes along as "entry" with the code check
// and the update, and the code goes with the update. Recovery only changes the password; nobody is
// signed in at its end.
const char* const RECOVER = "/api/v1/auth/password-recover";
const char* const CHECK = "/api/v1/auth/password-recover-check";
const char* const UPDATE = "/api/v1/auth/password-recover-update";

class RestorePasswordTest : public AccountFixture {
  public:
    // The window is asked for only once the account system runs, and a failed ASSERT here skips
    // the test body, so window is never null in a test.
    void SetUp() override {
        AccountFixture::SetUp();
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Await(VelmoraIdentity::RestorePassword()));
        window = OpenWindow<RestoreWindow>("RestorePasswordCanvas");
        ASSERT_NE(window, nullptr);
    }

    // Returns an empty string when the field has no error, so "shows nothing" can be compared like
    // any message.
    static std::string Shown(InputFieldWidget* field) {
        return field->HasError() ? field->ErrorMessage()->GetText() : std::string();
    }
    static bool IsShown(Form* form) { return form->GetGameObject().ActiveSelf(); }

    // Takes an e-mail or a nickname, since the window has one field for both. Six frames pass so
    // that a reply can come back and switch the form.
    void Restore(const std::string& login) {
        Type(window->LoginFieldWidget()->InputField(), login);
        window->RestorePasswordLoadingButton()->Button()->Press();
        Step(6);
    }
    // Types and presses in one go, so it needs a code long enough to unlock the button.
    void Code(const std::string& code) {
        Type(window->VerificationCodeWidget()->VerificationCodeInputField(), code);
        window->AcceptVerificationCodeLoadingWidget()->Button()->Press();
        Step(6);
    }
    void Passwords(const std::string& password, const std::string& repeat) {
        Type(window->PasswordInputFieldWidget()->InputField(), password);
        Type(window->RepeatPasswordInputFieldWidget()->InputField(), repeat);
        window->SetNewPasswordLoadingButton()->Button()->Press();
        Step(6);
    }

    RestoreWindow* window = nullptr;
};

TEST_F(RestorePasswordTest, ABlankLoginIsRefusedAtTheFieldUntilSomethingIsTyped) {
    // Spaces, a no-break space, an em space, an ideographic space, a line separator.
    for (const char* blank : {"", "   ", "\u00A0", " \u2003 ", "\u3000", "\u2028"}) {
        SCOPED_TRACE(blank);
        Restore(blank);
        // Blank covers Unicode spaces and separators, not just the ASCII space.
        EXPECT_EQ(Shown(window->LoginFieldWidget()), "This field cannot be empty");
    }
    EXPECT_TRUE(SentTo(RECOVER).empty());
    // Typing one character takes the message away at once, with no press and no request.
    Type(window->LoginFieldWidget()->InputField(), "p");
    EXPECT_EQ(Shown(window->LoginFieldWidget()), "");
}

TEST_F(RestorePasswordTest, TheResendStaysLockedForItsWholeCountdownEvenAfterAWrongCode) {
    On(CHECK, [](const nlohmann::json&) { return Refused(116, "Wrong code"); });
    Restore("player_one");
    ASSERT_TRUE(IsShown(window->VerificationCodeForm()));
    auto* resend = window->TimerButtonWidget()->Button();
    // A refused code must not restart or cut short the countdown that began with the first
    // request.
    Code("11111");
    EXPECT_EQ(window->VerificationCodeError()->GetText(), "Incorrect verification code");
    Step();
    EXPECT_FALSE(resend->IsInteractable());
    // Of the 120 seconds 119 are gone: the button is still locked and the clock shows the last
    // one.
    RunSeconds(119.0);
    EXPECT_FALSE(resend->IsInteractable());
    EXPECT_EQ(window->TimerButtonWidget()->Seconds(), 1);
    RunSeconds(1.0);  // two minutes on the clock, however the frames fall
    EXPECT_TRUE(resend->IsInteractable());
    // The end of the countdown only unlocks the button; it does not ask for a code by itself.
    EXPECT_EQ(SentTo(RECOVER).size(), 1u);
}

TEST_F(RestorePasswordTest, TheLoginGoesAsMailOrLoginAndAsEntry) {
    // A refusal keeps the window on its first form, so a second login can be typed there.
    On(RECOVER, [](const nlohmann::json&) { return Refused(112, "Unknown"); });
    Restore("player_one");
    Restore("me@mail.example");
    auto sent = SentTo(RECOVER);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].Body["login"], "player_one");
    // Only the field that fits the login is filled and the other reads as null, while "entry"
    // carries the typed text in both cases.
    EXPECT_TRUE(sent[0].Body["mail"].is_null());
    EXPECT_EQ(sent[0].Body["entry"], "player_one");
    EXPECT_EQ(sent[1].Body["mail"], "me@mail.example");
    EXPECT_TRUE(sent[1].Body["login"].is_null());
    EXPECT_EQ(sent[1].Body["entry"], "me@mail.example");
}

TEST_F(RestorePasswordTest, ARefusedLoginIsNotAskedForAgainUntilItChanges) {
    On(RECOVER, [](const nlohmann::json&) { return Refused(113, "Unknown"); });
    Restore("player_one");
    ASSERT_EQ(SentTo(RECOVER).size(), 1u);
    EXPECT_TRUE(IsShown(window->RestoreForm()));
    EXPECT_TRUE(window->RestorePasswordLoadingButton()->Button()->IsInteractable());
    // Code 113 leaves no message at the field in this window, although the sign-in window shows it
    // there.
    EXPECT_EQ(Shown(window->LoginFieldWidget()), "");

    // The login is unchanged, so the press is answered on the device: the count stays at 1 and the
    // button becomes usable again.
    window->RestorePasswordLoadingButton()->Button()->Press();
    Step(6);
    EXPECT_EQ(SentTo(RECOVER).size(), 1u);
    EXPECT_TRUE(window->RestorePasswordLoadingButton()->Button()->IsInteractable());

    // Another login lifts the block and goes out as the second request.
    Restore("player_two");
    EXPECT_EQ(SentTo(RECOVER).size(), 2u);
}

TEST_F(RestorePasswordTest, TheWholeRecoveryWithAWrongCodeAndBadPasswordsOnTheWay) {
    // Tells the two attempts below apart by their code: "11111" is refused and "24680" accepted.
    On(CHECK, [](const nlohmann::json& body) {
        return body["code"] == "24680" ? Ok({{"result", "ok"}}) : Refused(116, "Wrong code");
    });
    Restore("player_one");
    ASSERT_TRUE(IsShown(window->VerificationCodeForm()));
    EXPECT_EQ(Shown(window->LoginFieldWidget()), "");

    Code("11111");
    EXPECT_EQ(window->VerificationCodeError()->GetText(), "Incorrect verification code");
    EXPECT_TRUE(IsShown(window->VerificationCodeForm()));
    // The right code works after a wrong one without asking for a new e-mail.
    Code("24680");
    ASSERT_TRUE(IsShown(window->PasswordsForm()));
    // The login from the first form is remembered; the player does not type it again.
    EXPECT_EQ(SentTo(CHECK).back().Body["entry"], "player_one");

    // Both fields say what is wrong at once; nothing is sent.
    Passwords("secrets", "secret");
    EXPECT_EQ(Shown(window->PasswordInputFieldWidget()),
              "The password does not meet the requirements");
    // The repeat is compared even though the password itself is already rejected.
    EXPECT_EQ(Shown(window->RepeatPasswordInputFieldWidget()), "Passwords do not match");
    EXPECT_TRUE(SentTo(UPDATE).empty());
    // Showing an error must not turn the field into one that displays the password.
    EXPECT_EQ(window->PasswordInputFieldWidget()->InputField()->GetContentType(),
              eng::ui::ContentType::Password);

    Passwords("newpass1", "newpass1");
    ASSERT_EQ(SentTo(UPDATE).size(), 1u);
    auto body = SentTo(UPDATE)[0].Body;
    // The update repeats the login and the accepted code, so both must outlast the forms they were
    // typed on.
    EXPECT_EQ(body["entry"], "player_one");
    EXPECT_EQ(body["code"], "24680");
    // The new password does not travel as it was typed.
    EXPECT_NE(body["pf"], "newpass1");
    EXPECT_TRUE(IsShown(window->RestoreCompleteForm()));
    EXPECT_FALSE(UserProfile::IsAuthorized());

    ASSERT_TRUE(Press(window->RestorePasswordOkBtutton()));
    EXPECT_EQ(OpenWindowCount(), 0);
}

TEST_F(RestorePasswordTest, TheResendAsksForANewCodeForTheSameLoginUpToTheLimit) {
    Restore("player_one");
    ASSERT_TRUE(IsShown(window->VerificationCodeForm()));
    auto* timer = window->TimerButtonWidget();
    EXPECT_TRUE(timer->IsTimer());
    // Restore has already caused one request, so the totals are 2, 3 and 4. Each round first waits
    // one second longer than the two-minute countdown.
    for (int resend = 1; resend <= 3; ++resend) {
        SCOPED_TRACE(resend);
        world->Run(121.0, 0.25);
        ASSERT_TRUE(Press(timer->Button()));
        EXPECT_EQ(SentTo(RECOVER).size(), static_cast<std::size_t>(1 + resend));
        EXPECT_EQ(SentTo(RECOVER).back().Body["entry"], "player_one");
    }
    world->Run(121.0, 0.25);
    // The fourth resend is past the limit: the press is taken, the count stays at 4 and the label
    // turns into the support text.
    ASSERT_TRUE(Press(timer->Button()));
    EXPECT_EQ(SentTo(RECOVER).size(), 4u);
    auto* label =
        timer->Button()->GetGameObject().FindChild("Label")->GetComponent<eng::ui::Text>();
    EXPECT_EQ(label->GetText(),
              "Trouble delivering e-mails. Please contact support: help@test.invalid");
}

TEST_F(RestorePasswordTest, TheGoToLoginButtonOpensTheSignInWindow) {
    ASSERT_TRUE(Press(window->GoToLoginButton()));
    EXPECT_NE(OpenWindow<AuthorizationWindow>("AuthorizationCanvas"), nullptr);
    // One window in all: the sign-in window takes the place of the recovery window and does not
    // open on top of it.
    EXPECT_EQ(OpenWindowCount(), 1);
}

}  // namespace
}  // namespace VelmoraID::testing
