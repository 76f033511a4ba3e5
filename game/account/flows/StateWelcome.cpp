#include "account/flows/StateWelcome.h"

#include "account/flows/Context.h"
#include "account/net/Constants.h"
#include "account/ui/LoadingButtonWidget.h"

namespace VelmoraID {

StateWelcome::StateWelcome() : WindowState(Constants::PATH::WELCOME) {}

void StateWelcome::Attach(WelcomeWindow& window) {
    BindClick(window.CloseWindowButton(), &StateWelcome::Close);
    // A missing button widget is skipped and the others still work.
    if (auto* login = window.LoginButtonWidget()) {
        BindClick(login->Button(), &StateWelcome::GoToAuthorization);
    }
    if (auto* registration = window.RegistrationButtonWidget()) {
        BindClick(registration->Button(), &StateWelcome::GoToRegistration);
    }
}

eng::Task<void> StateWelcome::Close() {
    return CloseWindow();
}

eng::Task<void> StateWelcome::GoToAuthorization() {
    return WithLoading([move = Navigation().Authorization] { return Go(move); });
}

eng::Task<void> StateWelcome::GoToRegistration() {
    return WithLoading([move = Navigation().Registration] { return Go(move); });
}

}  // namespace VelmoraID
