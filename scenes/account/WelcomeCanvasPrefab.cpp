// The welcome window: a greeting, sign in, create an account.
#include "AccountLook.h"
#include "AccountPrefabBuilders.h"
#include "account/ui/LoadingButtonWidget.h"
#include "account/ui/WelcomeWindow.h"
#include "core/GameObject.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace VelmoraID {

eng::GameObject* BuildWelcomeCanvas(eng::GameObject* parent) {
    auto& root = AccountLook::BeginPrefab("WelcomeCanvas", parent);
    auto card = AccountLook::WindowCard(root, 860.0f);
    // There is a single step, so the column stacks straight onto the card with no form between.
    // The third value widens the gap from the default 18 to 30.
    AccountLook::Column column{card.Object, 150.0f, 30.0f};
    AccountLook::Picture("Emblem", *card.Object, "icon_account", column.Next({170, 170}),
                         eng::Color::Hex(0x5b7cf0));
    AccountLook::Localized("WelcomeText", *card.Object,
                           column.Next({AccountLook::CONTENT_WIDTH, 130}),
                           LocalizationKey::welcome_text, 50.0f, AccountLook::INK, true);
    // Emblem and text bring the cursor from 150 to 350 and then 510, and this makes it 520. The
    // buttons then span 520 to 652 and 682 to 814, which leaves 46 of the 860-high card below
    // them.
    column.Skip(10.0f);
    auto& login = AccountLook::LoadingButton("LoginButton", *card.Object,
                                             column.Next({640, AccountLook::BUTTON_HEIGHT}),
                                             "ui_button_green", LocalizationKey::login);
    auto& registration = AccountLook::LoadingButton(
        "RegistrationButton", *card.Object, column.Next({640, AccountLook::BUTTON_HEIGHT}),
        "ui_button_blue", LocalizationKey::create_new_acc);
    // Positional again: login, registration, close. The first two share a type, so swapping them
    // would compile and go unnoticed.
    root.AddComponent<WelcomeWindow>(WelcomeWindow::Def{&login, &registration, card.CloseButton});
    return AccountLook::Finish(root);
}

}  // namespace VelmoraID
