#include "account/flows/StateRestorePassword.h"

#include "account/flows/Context.h"
#include "account/net/Constants.h"
#include "account/net/SecurityClient.h"
#include "account/net/TextValidator.h"
#include "account/ui/Form.h"
#include "account/ui/InputFieldWidget.h"
#include "account/ui/LoadingButtonWidget.h"
#include "account/ui/TimerButtonWidget.h"
#include "account/ui/VelmoraLocalization.h"
#include "account/ui/VerificationCodeWidget.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace VelmoraID {

StateRestorePassword::StateRestorePassword(const Context& context)
    : WindowState(Constants::PATH::RESTORE_PASSWORD), _restorePasswordModel(context) {}

void StateRestorePassword::Attach(RestoreWindow& window) {
    BindClick(window.CloseWindowButton(), &StateRestorePassword::Close);
    BindClick(window.RestorePasswordOkBtutton(), &StateRestorePassword::Close);
    if (auto* restore = window.RestorePasswordLoadingButton()) {
        BindClick(restore->Button(), &StateRestorePassword::Restore);
    }
    BindCodeForm(window, &StateRestorePassword::AcceptCode, &StateRestorePassword::Resend);
    for (auto* field :
         {window.PasswordInputFieldWidget(), window.RepeatPasswordInputFieldWidget()}) {
        if (auto* input = field != nullptr ? field->InputField() : nullptr) {
            input->SetContentType(eng::ui::ContentType::Password);
        }
    }
    if (auto* apply = window.SetNewPasswordLoadingButton()) {
        BindClick(apply->Button(), &StateRestorePassword::ApplyPasswords);
    }
    BindClick(window.GoToLoginButton(), &StateRestorePassword::GoToLogin);
    // "This field cannot be empty" goes as soon as something is typed.
    if (auto* login = window.LoginFieldWidget()) {
        if (auto* input = login->InputField()) {
            eng::Ref<InputFieldWidget> widget(login);
            input->OnValueChanged.Subscribe([widget](const std::string& text) {
                if (InputFieldWidget* field = widget.Get();
                    field != nullptr && field->HasError() && !TextValidator::IsBlank(text)) {
                    field->SetDefaultStatus();
                }
            });
        }
    }
    window.SetCurrentForm(window.RestoreForm());
}

eng::Task<void> StateRestorePassword::Restore() {
    auto self = Self<StateRestorePassword>();
    eng::Ref<RestoreWindow> window = WindowComponent();
    if (!window) {
        co_return;
    }
    eng::Ref<InputFieldWidget> login = window->LoginFieldWidget();
    eng::Ref<LoadingButtonWidget> button = window->RestorePasswordLoadingButton();
    eng::Ref<Form> form = window->RestoreForm();
    if (!login || !button || !form) {
        co_return;
    }
    const std::string text = login->Text();
    if (TextValidator::IsBlank(text)) {
        login->SetErrorStatus(VelmoraLocalization::GetTranslation("field-cannot-empty"));
        co_return;
    }
    auto submitted = co_await SubmitForm<RequestOkResult>(
        button, form, [&] { return _restorePasswordModel.SendRestorePassword(text); });
    if (!submitted || !window || !login || submitted->IsError) {
        co_return;
    }
    login->SetDefaultStatus();
    button->DisableWaitState();
    window->SetCurrentForm(window->VerificationCodeForm());
    if (auto* timer = window->TimerButtonWidget()) {
        timer->StartTimer(Constants::PARAMETR::COOLDOWN_CODE_VERIFICATION);
    }
}

eng::Task<void> StateRestorePassword::Resend() {
    auto self = Self<StateRestorePassword>();
    auto* window = WindowComponent();
    auto* timer = window != nullptr ? window->TimerButtonWidget() : nullptr;
    auto* login = window != nullptr ? window->LoginFieldWidget() : nullptr;
    if (timer == nullptr || login == nullptr) {
        co_return;
    }
    if (_restorePasswordModel.AttemptsSendCode() >= Constants::PARAMETR::ATTEMPTS_SEND_CODE) {
        timer->SetTextButton(VelmoraLocalization::GetTranslation("problem-email-delivery"));
        co_return;
    }
    const std::string text = login->Text();
    if (TextValidator::IsBlank(text)) {
        login->SetErrorStatus(VelmoraLocalization::GetTranslation("field-cannot-empty"));
        co_return;
    }
    _restorePasswordModel.ResendRestorePassword(text).Forget();
    timer->StartTimer(Constants::PARAMETR::COOLDOWN_CODE_VERIFICATION);
}

eng::Task<void> StateRestorePassword::AcceptCode() {
    auto self = Self<StateRestorePassword>();
    eng::Ref<RestoreWindow> window = WindowComponent();
    if (!window) {
        co_return;
    }
    auto* login = window->LoginFieldWidget();
    eng::Ref<VerificationCodeWidget> codeWidget = window->VerificationCodeWidget();
    eng::Ref<LoadingButtonWidget> button = window->AcceptVerificationCodeLoadingWidget();
    eng::Ref<Form> form = window->VerificationCodeForm();
    if (login == nullptr || !codeWidget || !button || !form) {
        co_return;
    }
    const std::string code = codeWidget->GetVerificationCode();
    // A code of the wrong form ends the step quietly: no request is sent and no message is set.
    if (!SecurityClient::ValidateVerificationCode(code)) {
        co_return;
    }
    auto submitted = co_await SubmitForm<RequestOkResult>(button, form, [&] {
        return _restorePasswordModel.CheckVerificationCode(login->Text(), code);
    });
    if (!submitted || !window) {
        co_return;
    }
    // Error may be read only under IsError. Just the invalid-code answer gets its own text here;
    // after another error the player stays on the code form without a message from this method.
    if (submitted->IsError) {
        if (submitted->Error->errorcode == ErrorCode::CodeInvalid) {
            if (auto* line = window->VerificationCodeError()) {
                line->SetText(VelmoraLocalization::GetTranslation("incorrect-verification-code"));
            }
        }
        co_return;
    }
    window->SetCurrentForm(window->PasswordsForm());
    button->DisableWaitState();
}

// Sends the new password together with the login and the code from the earlier forms, because the
// request needs all three.
eng::Task<void> StateRestorePassword::ApplyPasswords() {
    auto self = Self<StateRestorePassword>();
    eng::Ref<RestoreWindow> window = WindowComponent();
    if (!window) {
        co_return;
    }
    eng::Ref<InputFieldWidget> password = window->PasswordInputFieldWidget();
    eng::Ref<InputFieldWidget> repeat = window->RepeatPasswordInputFieldWidget();
    eng::Ref<LoadingButtonWidget> button = window->SetNewPasswordLoadingButton();
    eng::Ref<Form> form = window->PasswordsForm();
    auto* login = window->LoginFieldWidget();
    auto* codeWidget = window->VerificationCodeWidget();
    if (!password || !repeat || !button || !form || login == nullptr || codeWidget == nullptr) {
        co_return;
    }
    const std::string text = password->Text();
    const std::string code = codeWidget->GetVerificationCode();
    // Both checks run before the method returns, so one click can mark both fields: a password
    // that fails the rules and differs from its repeat gets an error on each.
    bool passes = TextValidator::ValidatePassword(text);
    if (!passes) {
        password->SetErrorStatus(
            VelmoraLocalization::GetTranslation("passwords-not-meet-conditions"));
    }
    bool same = text == repeat->Text();
    if (!same) {
        repeat->SetErrorStatus(VelmoraLocalization::GetTranslation("password-mismatch"));
    }
    // The code is tested again because it is read afresh from its widget, not carried over from
    // AcceptCode.
    if (!SecurityClient::ValidateVerificationCode(code) || !same || !passes) {
        co_return;
    }
    auto submitted = co_await SubmitForm<RequestOkResult>(button, form, [&] {
        return _restorePasswordModel.SendNewPassword(text, login->Text(), code);
    });
    if (!submitted || !window || !password || !repeat || submitted->IsError) {
        co_return;
    }
    // Clears error marks left by an earlier failed try before the completion form appears.
    password->SetDefaultStatus();
    repeat->SetDefaultStatus();
    button->DisableWaitState();
    window->SetCurrentForm(window->RestoreCompleteForm());
}

eng::Task<void> StateRestorePassword::GoToLogin() {
    return WithLoading([move = Navigation().Authorization] { return Go(move); });
}

eng::Task<void> StateRestorePassword::Close() {
    return CloseWindow();
}

}  // namespace VelmoraID
