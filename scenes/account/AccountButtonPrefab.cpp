// The account button that game screens place.
#include "AccountLook.h"
#include "AccountPrefabBuilders.h"
#include "account/flows/AccountButton.h"
#include "core/GameObject.h"
#include "render/SpriteLibrary.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/Image.h"
#include "ui/RectTransform.h"
#include "ui/Text.h"

namespace VelmoraID {
namespace {

// Over the game's screens, under the account windows.
constexpr int QUESTION_SORT_ORDER = 400;

// "Sign out of the account …?" on a screen of its own, hidden until the signed-in player taps
// the button.
AccountButton::Question BuildSignOutQuestion() {
    AccountButton::Question question;
    // The question gets no parent, so it sits outside the button's own object tree; neither the
    // button's rect nor its active state applies to it.
    auto& root = eng::ui::RectTransform::Create("SignOutQuestion", nullptr, {}).GetGameObject();
    // Switched off before any component is added, so the canvas and the buttons wake only when the
    // question is first shown.
    root.SetActive(false);
    root.AddComponent<eng::ui::Canvas>()->SetSortOrder(QUESTION_SORT_ORDER);
    auto& veil = AccountLook::Node("Veil", root, AccountLook::Stretch());
    AccountLook::Dim(veil, 0.7f);
    auto& card = AccountLook::Picture("Card", veil, "ui_panel",
                                      AccountLook::Centered({AccountLook::CARD_WIDTH, 560}));
    question.Text =
        &AccountLook::Label("Text", card.GetGameObject(),
                            AccountLook::Centered({AccountLook::CONTENT_WIDTH, 240}, {0, 110}),
                            50.0f, AccountLook::INK, true);
    question.Text->WordWrap = true;
    // The two buttons are 380 wide and centred 205 to each side, so they run from 15 to 395 either
    // way: a gap of 30 between them, inside the card's half width of 460.
    question.SignOut =
        &AccountLook::Button("SignOut", card.GetGameObject(),
                             AccountLook::Centered({380, AccountLook::BUTTON_HEIGHT}, {-205, -160}),
                             "ui_button_red", LocalizationKey::logout);
    question.Stay =
        &AccountLook::Button("Stay", card.GetGameObject(),
                             AccountLook::Centered({380, AccountLook::BUTTON_HEIGHT}, {205, -160}),
                             "ui_button_green", LocalizationKey::cancel);
    question.Root = &root;
    return question;
}

}  // namespace

eng::GameObject* BuildAccountButton(eng::GameObject* parent) {
    auto& object = AccountLook::Node("AccountButton", *parent,
                                     AccountLook::Centered({480, AccountLook::BUTTON_HEIGHT}));
    // The button stays inactive while it is built, so AccountButton does not wake before it holds
    // its title and its question; Finish switches it on at the end.
    object.SetActive(false);
    auto* face = object.AddComponent<eng::ui::Image>();
    eng::Sprite art = eng::SpriteLibrary::Find("ui_button_green");
    face->SetSprite(art);
    face->SetType(eng::ui::ImageType::Sliced);
    auto* button = object.AddComponent<eng::ui::Button>();
    button->PressedScale = 0.95f;
    eng::ui::RectValues iconRect;
    iconRect.AnchorMin = iconRect.AnchorMax = {0.0f, 0.5f};
    iconRect.SizeDelta = {76.0f, 76.0f};
    iconRect.AnchoredPosition = {72.0f, 6.0f};
    AccountLook::Picture("Icon", object, "icon_account", iconRect);
    // The negative sizes are taken off the stretched parent: 480 - 150 = 330 wide and 132 - 28 =
    // 104 high. Moved 45 to the right around a centred pivot, the title runs from 120 to 450,
    // clear of the icon, which ends at 72 + 38 = 110.
    eng::ui::RectValues titleRect;
    titleRect.AnchorMin = {0.0f, 0.0f};
    titleRect.AnchorMax = {1.0f, 1.0f};
    titleRect.SizeDelta = {-150.0f, -28.0f};
    titleRect.AnchoredPosition = {45.0f, 6.0f};
    auto& title = AccountLook::Label("Title", object, titleRect, 46.0f, eng::Color::White(), true);
    title.OutlineColor = eng::Color::Hex(0x2a1f45, 0.55f);
    title.OutlineWidth = 3.0f;
    // The title gets no text here, since its wording depends on the sign-in; AccountButton
    // receives the label for that.
    object.AddComponent<AccountButton>(&title, BuildSignOutQuestion());
    return AccountLook::Finish(object);
}

}  // namespace VelmoraID
