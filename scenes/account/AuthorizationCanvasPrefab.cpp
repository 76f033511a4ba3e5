// The sign-in window: login (an e-mail address or a nickname) and password, then a confirmation.
#include "AccountLook.h"
#include "AccountPrefabBuilders.h"
#include "account/ui/AuthorizationWindow.h"
#include "account/ui/Form.h"
#include "account/ui/InputTypeFieldWidget.h"
#include "account/ui/LoadingButtonWidget.h"
#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"

namespace VelmoraID {

// BeginPrefab keeps the root inactive while both forms are filled; the parts are then gathered
// into def, and only the last two steps add the window and wake the tree. A part added after
// Finish would miss that common start.
eng::GameObject* BuildAuthorizationCanvas(eng::GameObject* parent) {
    auto& root = AccountLook::BeginPrefab("AuthorizationCanvas", parent);
    auto card = AccountLook::WindowCard(root, 1160.0f);

    auto& signIn = AccountLook::FormNode("AuthorizationForm", *card.Object, true);
    // The cursor starts 150 below the top and the gap stays at its default of 18, so the 132-high
    // login button moves it on by 150 and each 112-high button by 130. Calls to Next must stay in
    // visual order.
    AccountLook::Column column{&signIn, 150.0f};
    AccountLook::Heading(column, LocalizationKey::auth_in_you_acc);
    auto loginParts =
        AccountLook::CaptionedField("LoginField", column, LocalizationKey::input_you_login, false);
    auto passwordParts =
        AccountLook::CaptionedField("PasswordField", column, LocalizationKey::input_password, true);
    // The widget joins the input component on the same object and receives the parts
    // CaptionedField built. Login and password use one widget class here, and only the InputType
    // tells them apart.
    auto* loginField = loginParts.Input->GetGameObject().AddComponent<InputTypeFieldWidget>(
        loginParts, InputType::Login);
    auto* passwordField = passwordParts.Input->GetGameObject().AddComponent<InputTypeFieldWidget>(
        passwordParts, InputType::Password);
    auto& login = AccountLook::LoadingButton("LoginButton", signIn,
                                             column.Next({640, AccountLook::BUTTON_HEIGHT}),
                                             "ui_button_green", LocalizationKey::login);
    auto& toRegistration =
        AccountLook::Button("GoToRegistrationButton", signIn, column.Next({720, 112}),
                            "ui_button_blue", LocalizationKey::create_new_acc, 38.0f);
    auto& toRestore =
        AccountLook::Button("GoToRestorePasswordButton", signIn, column.Next({720, 112}),
                            "ui_button_orange", LocalizationKey::restore_password, 38.0f);
    auto* signInForm = signIn.AddComponent<Form>();

    // Both forms stretch over the same card, so this one starts hidden; showing the two together
    // would draw the confirmation over the fields.
    auto& complete = AccountLook::FormNode("AuthorizationCompleteForm", *card.Object, false);
    auto& ok = AccountLook::DoneStep(complete, LocalizationKey::text_success_login, "OkButton");
    auto* completeForm = complete.AddComponent<Form>();

    AuthorizationWindow::Def def;
    def.AuthorizationForm = signInForm;
    def.AuthorizationCompleteForm = completeForm;
    def.EmailInputFieldWidget = loginField;
    def.PasswordInputFieldWidget = passwordField;
    def.LoginButtonWidget = &login;
    def.GoToRegistrationButton = &toRegistration;
    def.GoToRestorePasswordButton = &toRestore;
    // The confirmation's ok button fills this slot, while the card's round button goes to
    // CloseWindowButton. They are separate buttons and must not be swapped.
    def.CloseRegistrationButton = &ok;
    def.CloseWindowButton = card.CloseButton;
    root.AddComponent<AuthorizationWindow>(def);
    return AccountLook::Finish(root);
}

}  // namespace VelmoraID
