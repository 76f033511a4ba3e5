/*
 * Drives the sign-in window: button presses start coroutines that check the typed fields, send the
 * login through the model and show the outcome. SignIn deals with what the player sees, while
 * LoginAndAnnounce deals with the request and the announcement, so the second does not depend on
 * the window still being there. Subscribers are told before SignIn switches to the completion
 * form. The other handlers leave through the context's moves or close the window.
 */
#include "account/flows/StateAuthorization.h"

#include "account/flows/Context.h"
#include "account/net/Constants.h"
#include "account/ui/Form.h"
#include "account/ui/InputTypeFieldWidget.h"
#include "account/ui/LoadingButtonWidget.h"

namespace VelmoraID {

StateAuthorization::StateAuthorization(const Context& context, eng::Event<> authStateCallback)
    : WindowState(Constants::PATH::AUTHORIZATION),
      _authorizationModel(context),
      _authStateChangeCallback(std::move(authStateCallback)) {}

void StateAuthorization::Attach(AuthorizationWindow& window) {
    if (auto* login = window.LoginButtonWidget()) {
        BindClick(login->Button(), &StateAuthorization::SignIn);
    }
    BindClick(window.GoToRegistrationButton(), &StateAuthorization::GoToRegistration);
    BindClick(window.GoToRestorePasswordButton(), &StateAuthorization::GoToRestorePassword);
    BindClick(window.CloseWindowButton(), &StateAuthorization::Close);
    BindClick(window.CloseRegistrationButton(), &StateAuthorization::Close);
    window.SetCurrentForm(window.AuthorizationForm());
}

// Holds self because a move can replace this state while the request is awaited. The window and
// its widgets are kept as eng::Ref, which tests false once the object is gone, so they can be
// checked again after the wait.
eng::Task<void> StateAuthorization::SignIn() {
    auto self = Self<StateAuthorization>();
    eng::Ref<AuthorizationWindow> window = WindowComponent();
    if (!window) {
        co_return;
    }
    eng::Ref<InputTypeFieldWidget> login = window->EmailInputFieldWidget();
    eng::Ref<InputTypeFieldWidget> password = window->PasswordInputFieldWidget();
    eng::Ref<LoadingButtonWidget> button = window->LoginButtonWidget();
    eng::Ref<Form> form = window->AuthorizationForm();
    if (!login || !password || !button || !form) {
        co_return;
    }
    // The second check is skipped when the first fails: with a bad login, the password stays
    // unchecked until the login passes.
    if (!login->Validate() || !password->Validate()) {
        co_return;
    }
    auto submitted = co_await SubmitForm<AccountLoginResult>(
        button, form, [&] { return LoginAndAnnounce(login->Text(), password->Text()); });
    // The window may have been closed while the request ran.
    if (!submitted || !window || !login || !password) {
        co_return;
    }
    const auto& result = *submitted;
    if (!result.IsError) {
        login->SetDefaultStatus();
        password->SetDefaultStatus();
        if (window) {
            window->SetCurrentForm(window->AuthorizationCompleteForm());
        }
        co_return;
    }
    const RequestErrorResult& error = *result.Error;
    // Both not-found codes mark the login field, since the login may be an e-mail address or a
    // nickname. Other codes, such as ClientError, change neither field here.
    switch (error.errorcode) {
        case ErrorCode::MailNotFound:
        case ErrorCode::NickNotFound:
            login->SetErrorStatus(error.message);
            break;
        case ErrorCode::PasswordIncorrect:
            password->SetErrorStatus(error.message);
            break;
        default:
            break;
    }
}

eng::Task<ResponseContext<AccountLoginResult>> StateAuthorization::LoginAndAnnounce(
    std::string login, std::string password) {
    auto self = Self<StateAuthorization>();
    // The last argument is rememberMe, fixed to true here.
    auto result = co_await _authorizationModel.Login(std::move(login), std::move(password), true);
    // A completed sign-in is announced even when its window was closed meanwhile: the player is
    // signed in, and the account button must say so.
    if (!result.IsError && _authStateChangeCallback.HasSubscribers()) {
        _authStateChangeCallback.Raise();
    }
    co_return result;
}

eng::Task<void> StateAuthorization::Close() {
    return CloseWindow();
}

eng::Task<void> StateAuthorization::GoToRegistration() {
    auto self = Self<StateAuthorization>();
    co_await Go(Navigation().Registration);
}

eng::Task<void> StateAuthorization::GoToRestorePassword() {
    auto self = Self<StateAuthorization>();
    co_await Go(Navigation().RestorePassword);
}

}  // namespace VelmoraID
