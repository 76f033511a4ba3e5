// The password-recovery window: the account's e-mail or login, the e-mailed code, a new
// password, done.
#include "AccountLook.h"
#include "AccountPrefabBuilders.h"
#include "account/ui/Form.h"
#include "account/ui/InputFieldWidget.h"
#include "account/ui/LoadingButtonWidget.h"
#include "account/ui/RestoreWindow.h"
#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace VelmoraID {

// Puts four forms on one card, one per step, with only the first shown. Each block builds a form,
// stores pointers to its controls in def and adds a Form component to the form's node, so that
// RestoreWindow can switch steps as a whole.
eng::GameObject* BuildRestorePasswordCanvas(eng::GameObject* parent) {
    auto& root = AccountLook::BeginPrefab("RestorePasswordCanvas", parent);
    auto card = AccountLook::WindowCard(root, 1160.0f);
    RestoreWindow::Def def;
    def.CloseWindowButton = card.CloseButton;

    auto& restore = AccountLook::FormNode("RestoreForm", *card.Object, true);
    // Starts 150 below the top of the form, leaving room for the ribbon. Elements take their place
    // in the order of the calls: the hint, for example, moves the cursor by 110 + 18 = 128.
    AccountLook::Column column{&restore, 150.0f};
    AccountLook::Heading(column, LocalizationKey::restore_password);
    AccountLook::Localized("Hint", restore, column.Next({AccountLook::CONTENT_WIDTH, 110}),
                           LocalizationKey::restore_text_input_ident, 38.0f, AccountLook::MUTED);
    auto loginParts = AccountLook::CaptionedField("LoginField", column,
                                                  LocalizationKey::input_you_email_or_login, false);
    // CaptionedField only returns the field's parts; the widget that works with them is added
    // here, on the input's own object.
    def.LoginFieldWidget =
        loginParts.Input->GetGameObject().AddComponent<InputFieldWidget>(loginParts);
    def.RestorePasswordLoadingButton = &AccountLook::LoadingButton(
        "RestoreButton", restore, column.Next({640, AccountLook::BUTTON_HEIGHT}), "ui_button_green",
        LocalizationKey::restore);
    def.GoToLoginButton = &AccountLook::Button("GoToLoginButton", restore, column.Next({720, 112}),
                                               "ui_button_blue", LocalizationKey::login, 38.0f);
    def.RestoreForm = restore.AddComponent<Form>();

    auto& code = AccountLook::FormNode("VerificationCodeForm", *card.Object, false);
    // The step's controls live inside this form, and def only points at them.
    auto step = AccountLook::VerificationStep(code);
    def.CodeWidget = step.Code;
    def.AcceptVerificationCodeLoadingWidget = step.Accept;
    def.VerificationCodeError = step.Error;
    def.TimerWidget = step.Timer;
    def.VerificationCodeForm = code.AddComponent<Form>();

    auto& passwords = AccountLook::FormNode("PasswordsForm", *card.Object, false);
    AccountLook::Column passwordColumn{&passwords, 150.0f};
    AccountLook::Heading(passwordColumn, LocalizationKey::restore_create_new_password);
    // Both captioned fields are stacked before their widgets are added. The screen order comes
    // from these two calls, not from the AddComponent calls below.
    auto passwordParts = AccountLook::CaptionedField("PasswordField", passwordColumn,
                                                     LocalizationKey::input_password, true);
    auto repeatParts = AccountLook::CaptionedField("RepeatPasswordField", passwordColumn,
                                                   LocalizationKey::input_repeat_password, true);
    def.PasswordInputFieldWidget =
        passwordParts.Input->GetGameObject().AddComponent<InputFieldWidget>(passwordParts);
    def.RepeatPasswordInputFieldWidget =
        repeatParts.Input->GetGameObject().AddComponent<InputFieldWidget>(repeatParts);
    // Must stay between the fields and the button: the rules take their place from the same
    // cursor.
    AccountLook::PasswordRules(passwordColumn);
    def.SetNewPasswordLoadingButton = &AccountLook::LoadingButton(
        "ApplyButton", passwords, passwordColumn.Next({640, AccountLook::BUTTON_HEIGHT}),
        "ui_button_green", LocalizationKey::apply);
    def.PasswordsForm = passwords.AddComponent<Form>();

    auto& done = AccountLook::FormNode("RestoreCompleteForm", *card.Object, false);
    def.RestorePasswordOkBtutton =
        &AccountLook::DoneStep(done, LocalizationKey::restore_success, "OkButton");
    def.RestoreCompleteForm = done.AddComponent<Form>();

    // Added last, when def is completely filled. The root is still inactive here, so the window
    // wakes in Finish with all its references in place.
    root.AddComponent<RestoreWindow>(def);
    return AccountLook::Finish(root);
}

}  // namespace VelmoraID
