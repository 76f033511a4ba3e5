// The registration window: e-mail and nickname, password twice, the e-mailed code, done.
#include "AccountLook.h"
#include "AccountPrefabBuilders.h"
#include "account/ui/Form.h"
#include "account/ui/InputTypeFieldWidget.h"
#include "account/ui/LoadingButtonWidget.h"
#include "account/ui/RegistrationWindow.h"
#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"

namespace VelmoraID {

// The steps are four sibling forms on one card, and only the first is built as shown. Moving
// between them is left to RegistrationWindow, which gets the forms and their controls through def.
eng::GameObject* BuildRegistrationCanvas(eng::GameObject* parent) {
    auto& root = AccountLook::BeginPrefab("RegistrationCanvas", parent);
    auto card = AccountLook::WindowCard(root, 1160.0f);
    // def is filled step by step as the parts come into being. It is handed over near the end, so
    // a new part has to be stored in it before the window component is added.
    RegistrationWindow::Def def;
    def.CloseWindowButton = card.CloseButton;

    auto& metadata = AccountLook::FormNode("UserMetadataForm", *card.Object, true);
    AccountLook::Column column{&metadata, 150.0f};
    AccountLook::Heading(column, LocalizationKey::text_create_new_acc);
    auto emailParts =
        AccountLook::CaptionedField("EmailField", column, LocalizationKey::input_you_email, false);
    auto nicknameParts = AccountLook::CaptionedField("NicknameField", column,
                                                     LocalizationKey::input_you_login, false);
    // E-mail and nickname differ only in the InputType passed here, as both are unmasked fields
    // made the same way. Swapping the types would put the wrong kind on a field whose caption says
    // otherwise.
    def.EmailInputFieldWidget =
        emailParts.Input->GetGameObject().AddComponent<InputTypeFieldWidget>(emailParts,
                                                                             InputType::Email);
    def.NicknameInputFieldWidget =
        nicknameParts.Input->GetGameObject().AddComponent<InputTypeFieldWidget>(
            nicknameParts, InputType::Nickname);
    def.ApplyMetadataLoadingWidget = &AccountLook::LoadingButton(
        "ApplyButton", metadata, column.Next({640, AccountLook::BUTTON_HEIGHT}), "ui_button_green",
        LocalizationKey::reg_next);
    def.GoToLoginButton =
        &AccountLook::Button("GoToLoginButton", metadata, column.Next({720, 112}), "ui_button_blue",
                             LocalizationKey::has_account, 38.0f);
    def.UserMetadataForm = metadata.AddComponent<Form>();

    auto& passwords = AccountLook::FormNode("PasswordsForm", *card.Object, false);
    // A new column restarts at 150 because this form covers the same area as the first one.
    // Carrying on with the earlier column would push the heading down below the first form's
    // buttons.
    AccountLook::Column passwordColumn{&passwords, 150.0f};
    AccountLook::Heading(passwordColumn, LocalizationKey::new_account);
    auto passwordParts = AccountLook::CaptionedField("PasswordField", passwordColumn,
                                                     LocalizationKey::input_password, true);
    auto repeatParts = AccountLook::CaptionedField("RepeatPasswordField", passwordColumn,
                                                   LocalizationKey::input_repeat_password, true);
    // Both password fields use the plain InputFieldWidget and carry no InputType, unlike the
    // e-mail and nickname fields. The masking was already settled by the true passed to
    // CaptionedField.
    def.PasswordInputFieldWidget =
        passwordParts.Input->GetGameObject().AddComponent<InputFieldWidget>(passwordParts);
    def.RepeatPasswordInputFieldWidget =
        repeatParts.Input->GetGameObject().AddComponent<InputFieldWidget>(repeatParts);
    // The rules go into the column before the button asks for its rectangle, which keeps them
    // between the repeated password and the button.
    AccountLook::PasswordRules(passwordColumn);
    // A plain button without a spinner, where the first step uses a loading button; def therefore
    // takes a Button pointer here and a LoadingButtonWidget pointer there.
    def.PasswordButton = &AccountLook::Button(
        "PasswordButton", passwords, passwordColumn.Next({640, AccountLook::BUTTON_HEIGHT}),
        "ui_button_green", LocalizationKey::reg_next);
    def.PasswordsForm = passwords.AddComponent<Form>();

    auto& code = AccountLook::FormNode("VerificationCodeForm", *card.Object, false);
    // The shared helper lays out the whole code step and returns its four controls, so no column
    // is needed here. A control missing from the copies below would never reach the window.
    auto step = AccountLook::VerificationStep(code);
    def.CodeWidget = step.Code;
    def.AcceptVerificationCodeLoadingWidget = step.Accept;
    def.VerificationCodeError = step.Error;
    def.TimerWidget = step.Timer;
    def.VerificationCodeForm = code.AddComponent<Form>();

    auto& done = AccountLook::FormNode("RegistrationCompletedForm", *card.Object, false);
    def.CloseRegistrationButton =
        &AccountLook::DoneStep(done, LocalizationKey::text_success_registration, "OkButton");
    def.RegistrationCompletedForm = done.AddComponent<Form>();

    root.AddComponent<RegistrationWindow>(def);
    return AccountLook::Finish(root);
}

}  // namespace VelmoraID
