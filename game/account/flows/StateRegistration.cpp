/*
 * Walks the player through registration in four forms: e-mail and nickname, passwords, mailed
 * code, completion. The state stores none of the typed values; later steps read them again from
 * the widgets of the earlier forms, so those widgets must keep their text until the account is
 * requested. ApplyPasswords asks for the first code, Resend for further ones, and both draw on the
 * send count kept by the model. CreateAndAnnounce makes the final request and tells subscribers
 * before the completion form appears.
 */
#include "account/flows/StateRegistration.h"

#include "account/flows/Context.h"
#include "account/net/Constants.h"
#include "account/net/SecurityClient.h"
#include "account/net/TextValidator.h"
#include "account/net/VelmoraGame.h"
#include "account/ui/Form.h"
#include "account/ui/InputTypeFieldWidget.h"
#include "account/ui/LoadingButtonWidget.h"
#include "account/ui/TimerButtonWidget.h"
#include "account/ui/VelmoraLocalization.h"
#include "account/ui/VerificationCodeWidget.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace VelmoraID {

StateRegistration::StateRegistration(const Context& context)
    : WindowState(Constants::PATH::REGISTRATION), _registrationModel(context) {}

void StateRegistration::Attach(RegistrationWindow& window) {
    if (auto* apply = window.ApplyMetadataLoadingWidget()) {
        BindClick(apply->Button(), &StateRegistration::ApplyMetadata);
    }
    BindClick(window.GoToLoginButton(), &StateRegistration::GoToLogin);
    BindClick(window.PasswordButton(), &StateRegistration::ApplyPasswords);
    BindCodeForm(window, &StateRegistration::AcceptCode, &StateRegistration::Resend);
    BindClick(window.CloseWindowButton(), &StateRegistration::Close);
    BindClick(window.CloseRegistrationButton(), &StateRegistration::Close);
    window.SetCurrentForm(window.UserMetadataForm());
}

// Checks both fields on the device first, then asks the service whether it takes them; the
// passwords form opens only after a reply without an error.
eng::Task<void> StateRegistration::ApplyMetadata() {
    auto self = Self<StateRegistration>();
    eng::Ref<RegistrationWindow> window = WindowComponent();
    if (!window) {
        co_return;
    }
    eng::Ref<InputTypeFieldWidget> email = window->EmailInputFieldWidget();
    eng::Ref<InputTypeFieldWidget> nickname = window->NicknameInputFieldWidget();
    eng::Ref<LoadingButtonWidget> button = window->ApplyMetadataLoadingWidget();
    eng::Ref<Form> form = window->UserMetadataForm();
    if (!email || !nickname || !button || !form) {
        co_return;
    }
    // Both are validated so that both show their messages.
    bool emailValid = email->Validate();
    bool nicknameValid = nickname->Validate();
    if (!emailValid || !nicknameValid) {
        co_return;
    }
    auto submitted = co_await SubmitForm<RequestOkResult>(button, form, [&] {
        return _registrationModel.CheckEmailAndNicknameAsync(email->Text(), nickname->Text());
    });
    // The wait may have outlasted the window, so each reference used below is tested again.
    if (!submitted || !window || !email || !nickname) {
        co_return;
    }
    const auto& result = *submitted;
    if (!result.IsError) {
        email->SetDefaultStatus();
        nickname->SetDefaultStatus();
        button->DisableWaitState();
        window->SetCurrentForm(window->PasswordsForm());
        co_return;
    }
    // The service names one taken value per reply, and its message goes on the matching field.
    // Other codes change neither field here.
    if (result.Error->errorcode == ErrorCode::NickUsed) {
        nickname->SetErrorStatus(result.Error->message);
    } else if (result.Error->errorcode == ErrorCode::MailUsed) {
        email->SetErrorStatus(result.Error->message);
    }
}

// Nothing is awaited in this method, so plain pointers to the window and its widgets are enough. A
// method that waits for a request needs eng::Ref for whatever it touches afterwards.
eng::Task<void> StateRegistration::ApplyPasswords() {
    auto self = Self<StateRegistration>();
    auto* window = WindowComponent();
    if (window == nullptr) {
        co_return;
    }
    auto* password = window->PasswordInputFieldWidget();
    auto* repeat = window->RepeatPasswordInputFieldWidget();
    auto* email = window->EmailInputFieldWidget();
    if (password == nullptr || repeat == nullptr || email == nullptr) {
        co_return;
    }
    const std::string text = password->Text();
    // The result is kept instead of returning at once, so that one press can report both problems.
    // A password that breaks the rules and differs from its repeat marks both fields; one that
    // breaks them but matches marks only the first; a good one with a different repeat marks only
    // the second.
    bool passes = TextValidator::ValidatePassword(text);
    if (!passes) {
        password->SetErrorStatus(
            VelmoraLocalization::GetTranslation("passwords-not-meet-conditions"));
    }
    if (text != repeat->Text()) {
        repeat->SetErrorStatus(VelmoraLocalization::GetTranslation("password-mismatch"));
        co_return;
    }
    if (!passes) {
        co_return;
    }
    password->SetDefaultStatus();
    repeat->SetDefaultStatus();
    if (auto* form = window->PasswordsForm()) {
        form->DisableInteractable();
    }
    window->SetCurrentForm(window->VerificationCodeForm());
    // The send is not awaited: the code form is already showing and the cooldown starts without
    // waiting for the reply. A failed send is not reported here, yet it still counts as an
    // attempt.
    _registrationModel.GetVerificationCodeAsymc(email->Text()).Forget();
    if (auto* timer = window->TimerButtonWidget()) {
        timer->StartTimer(Constants::PARAMETR::COOLDOWN_CODE_VERIFICATION);
    }
}

eng::Task<void> StateRegistration::Resend() {
    auto self = Self<StateRegistration>();
    auto* window = WindowComponent();
    // A missing window makes both pointers null, so the single test below covers it too.
    auto* timer = window != nullptr ? window->TimerButtonWidget() : nullptr;
    auto* email = window != nullptr ? window->EmailInputFieldWidget() : nullptr;
    if (timer == nullptr || email == nullptr) {
        co_return;
    }
    // The first send, made by ApplyPasswords, is already in the count. With a limit of 3, say, the
    // count is 1 on the first resend and 2 on the second; at 3 the next press sends nothing.
    if (_registrationModel.AttemptsSendCode() < Constants::PARAMETR::ATTEMPTS_SEND_CODE) {
        _registrationModel.GetVerificationCodeAsymc(email->Text()).Forget();
        timer->StartTimer(Constants::PARAMETR::COOLDOWN_CODE_VERIFICATION);
    } else {
        // No new cooldown starts in this branch; only the button's text changes.
        timer->SetTextButton(VelmoraLocalization::GetTranslation("problem-email-delivery"));
    }
}

eng::Task<void> StateRegistration::AcceptCode() {
    auto self = Self<StateRegistration>();
    eng::Ref<RegistrationWindow> window = WindowComponent();
    if (!window) {
        co_return;
    }
    eng::Ref<VerificationCodeWidget> codeWidget = window->VerificationCodeWidget();
    eng::Ref<LoadingButtonWidget> button = window->AcceptVerificationCodeLoadingWidget();
    eng::Ref<Form> form = window->VerificationCodeForm();
    auto* email = window->EmailInputFieldWidget();
    auto* nickname = window->NicknameInputFieldWidget();
    auto* password = window->PasswordInputFieldWidget();
    if (!codeWidget || !button || !form || email == nullptr || nickname == nullptr ||
        password == nullptr) {
        co_return;
    }
    // The code is read once, so the text checked here is the text sent. The check is the same one
    // UpdateCodeAcceptButton uses to enable the accept button.
    const std::string code = codeWidget->GetVerificationCode();
    if (!SecurityClient::ValidateVerificationCode(code)) {
        co_return;
    }
    auto submitted = co_await SubmitForm<AccountResult>(button, form, [&] {
        return CreateAndAnnounce(nickname->Text(), email->Text(), password->Text(), code);
    });
    if (!submitted || !window) {
        co_return;
    }
    if (submitted->IsError) {
        // The message comes from the module's own translations, not from the service's reply as on
        // the first form. Other error codes leave this line as it was.
        if (submitted->Error->errorcode == ErrorCode::CodeInvalid) {
            if (auto* line = window->VerificationCodeError()) {
                line->SetText(VelmoraLocalization::GetTranslation("incorrect-verification-code"));
            }
        }
        co_return;
    }
    window->SetCurrentForm(window->RegistrationCompletedForm());
    button->DisableWaitState();
}

eng::Task<ResponseContext<AccountResult>> StateRegistration::CreateAndAnnounce(std::string nickname,
                                                                               std::string email,
                                                                               std::string password,
                                                                               std::string code) {
    auto self = Self<StateRegistration>();
    // The game's id goes with the request, and the last argument is rememberMe, fixed to true
    // here.
    auto result = co_await _registrationModel.RequestCreateAccountAsync(
        std::move(nickname), std::move(email), std::move(password), VelmoraGame::Id(),
        std::move(code), true);
    // The new account is signed in even when its window was closed meanwhile.
    eng::Event<>* signedIn = StateContext() != nullptr ? StateContext()->AuthStateChanged : nullptr;
    // The event is looked up in the context after the reply, so it reaches those subscribed at
    // that moment, whereas StateAuthorization raises a list it was given when constructed. A null
    // pointer means there is nobody to tell.
    if (!result.IsError && signedIn != nullptr && signedIn->HasSubscribers()) {
        signedIn->Raise();
    }
    co_return result;
}

eng::Task<void> StateRegistration::GoToLogin() {
    // The move is copied into the lambda, which therefore needs nothing from this state when it
    // runs.
    return WithLoading([move = Navigation().Authorization] { return Go(move); });
}

eng::Task<void> StateRegistration::Close() {
    return WithLoading([this] { return CloseWindow(); });
}

}  // namespace VelmoraID
