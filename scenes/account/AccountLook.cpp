/*
 * Builds the parts that account windows are made of, from rects, pictures and labels up to input
 * fields and whole form steps. BeginPrefab and Finish bracket a build: the root is inactive while
 * its contents are added and is switched on at the end. Inside a form a Column hands out rows from
 * the top down, and its running Y and Gap carry over between helpers, so the order of calls
 * decides the layout. The larger builders create their objects first, then pass pointers to them
 * into a widget component.
 */
#include "AccountLook.h"

#include <string>
#include <vector>

#include "FittedText.h"
#include "account/ui/LoadingButtonWidget.h"
#include "account/ui/Localize.h"
#include "account/ui/Rotator.h"
#include "account/ui/TimerButtonWidget.h"
#include "account/ui/VerificationCodeWidget.h"
#include "core/GameObject.h"
#include "render/SpriteLibrary.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/RectTransform.h"
#include "ui/SafeArea.h"
#include "ui/Text.h"

namespace VelmoraID {
namespace {

using eng::Vector2;
using eng::ui::RectValues;

constexpr eng::Color LABEL_OUTLINE = eng::Color::Hex(0x2a1f45, 0.55f);
constexpr eng::Color FIELD_ERROR_TINT{1.0f, 0.78f, 0.78f, 1.0f};
constexpr float SLOT_WIDTH = 128.0f;
constexpr float SLOT_GAP = 22.0f;
constexpr int CODE_SLOTS = 5;

// min holds the left and bottom insets, max the right and top ones. Padded({28, 20}, {28, 8})
// gives a size of (-56, -28) and an offset of (0, 6), so the content sits 6 above the middle.
RectValues Padded(Vector2 min, Vector2 max) {
    RectValues rect;
    rect.AnchorMin = {0.0f, 0.0f};
    rect.AnchorMax = {1.0f, 1.0f};
    rect.SizeDelta = {-(min.x + max.x), -(min.y + max.y)};
    rect.AnchoredPosition = {(min.x - max.x) * 0.5f, (min.y - max.y) * 0.5f};
    return rect;
}

void ButtonFeel(eng::ui::Button& button) {
    button.PressedScale = 0.95f;
    button.PressedColor = {0.88f, 0.88f, 0.88f, 1.0f};
    button.DisabledColor = {0.72f, 0.72f, 0.76f, 1.0f};
}

}  // namespace

// Gives the next row, hung by its top centre, and moves Y below it. The Gap in force at the call
// is the space after this row, so callers change it before asking for the row it should follow.
// From Y 140 with Gap 26, a 150 high row sits at -140 and leaves Y at 316.
RectValues AccountLook::Column::Next(Vector2 size) {
    RectValues rect;
    rect.AnchorMin = rect.AnchorMax = {0.5f, 1.0f};
    rect.Pivot = {0.5f, 1.0f};
    rect.AnchoredPosition = {0.0f, -Y};
    rect.SizeDelta = size;
    Y += size.y + Gap;
    return rect;
}

RectValues AccountLook::Stretch() {
    return Padded({}, {});
}

RectValues AccountLook::Centered(Vector2 size, Vector2 offset) {
    RectValues rect;
    rect.SizeDelta = size;
    rect.AnchoredPosition = offset;
    return rect;
}

// The offset is from the parent's top right corner, so negative values move the piece inward.
RectValues AccountLook::TopRight(Vector2 size, Vector2 offset) {
    RectValues rect;
    rect.AnchorMin = rect.AnchorMax = {1.0f, 1.0f};
    rect.SizeDelta = size;
    rect.AnchoredPosition = offset;
    return rect;
}

eng::GameObject& AccountLook::Node(std::string_view name, eng::GameObject& parent,
                                   const RectValues& rect) {
    return eng::ui::RectTransform::Create(name, &parent, rect).GetGameObject();
}

eng::GameObject& AccountLook::BeginPrefab(std::string_view name, eng::GameObject* parent) {
    auto& root = eng::ui::RectTransform::Create(name, parent, Stretch()).GetGameObject();
    // Stays inactive while children and components are added; Finish must be called to switch it
    // on.
    root.SetActive(false);
    return root;
}

eng::GameObject* AccountLook::Finish(eng::GameObject& root) {
    root.SetActive(true);
    return &root;
}

eng::ui::Image& AccountLook::Dim(eng::GameObject& parent, float alpha) {
    auto* image = parent.AddComponent<eng::ui::Image>();
    image->SetColor(eng::Color::Hex(0x140c2a, alpha));
    return *image;
}

eng::ui::Image& AccountLook::Picture(std::string_view name, eng::GameObject& parent,
                                     std::string_view sprite, const RectValues& rect,
                                     eng::Color tint) {
    auto* image = Node(name, parent, rect).AddComponent<eng::ui::Image>();
    eng::Sprite art = eng::SpriteLibrary::Find(sprite);
    image->SetSprite(art);
    image->SetType(art.IsSliced() ? eng::ui::ImageType::Sliced : eng::ui::ImageType::Simple);
    image->PreserveAspect = !art.IsSliced();
    image->SetColor(tint);
    // Pictures ignore touches until a builder such as Button turns this on.
    image->RaycastTarget = false;
    return *image;
}

eng::ui::Text& AccountLook::Label(std::string_view name, eng::GameObject& parent,
                                  const RectValues& rect, float fontSize, eng::Color color,
                                  bool bold) {
    // Translations differ in length: a label shrinks a little rather than spill out.
    auto* text = Node(name, parent, rect).AddComponent<FittedText>();
    text->FontSize = fontSize;
    text->SetColor(color);
    text->Bold = bold;
    text->RaycastTarget = false;
    return *text;
}

eng::ui::Text& AccountLook::Localized(std::string_view name, eng::GameObject& parent,
                                      const RectValues& rect, LocalizationKey key, float fontSize,
                                      eng::Color color, bool bold) {
    auto& text = Label(name, parent, rect, fontSize, color, bold);
    text.GetGameObject().AddComponent<Localize>(key);
    return text;
}

AccountLook::Card AccountLook::WindowCard(eng::GameObject& windowRoot, float height) {
    // The dimmer takes the touches that miss the card, so they don't reach what lies under the
    // window.
    Dim(windowRoot, 0.62f).RaycastTarget = true;
    // Only the card goes into the SafeArea; the dimmer is on the root and still covers the whole
    // window.
    auto& safe = Node("SafeArea", windowRoot, Stretch());
    safe.AddComponent<eng::ui::SafeArea>();
    auto& card = Picture("Card", safe, "ui_panel", Centered({CARD_WIDTH, height}, {0.0f, -30.0f}),
                         eng::Color::Hex(0xfff8ee));
    card.RaycastTarget = true;

    RectValues ribbon;
    ribbon.AnchorMin = ribbon.AnchorMax = {0.5f, 1.0f};
    ribbon.SizeDelta = {700.0f, 150.0f};
    // Half of 150 plus 8 puts the ribbon 83 above the card's top edge and 67 into it; the form
    // steps below start their columns lower than that, at 140 and 170.
    ribbon.AnchoredPosition = {0.0f, 8.0f};
    auto& banner = Picture("Ribbon", card.GetGameObject(), "ui_ribbon_blue", ribbon);
    banner.PreserveAspect = false;
    auto& title = Label("Title", banner.GetGameObject(), Padded({120, 30}, {120, 18}), 56.0f,
                        eng::Color::White(), true);
    title.OutlineColor = LABEL_OUTLINE;
    title.OutlineWidth = 3.0f;
    // Fixed text, the same in every language.
    title.SetText("Velmora ID");

    // Centred 26 in from the corner, so the button juts out 30 to the right and 33 above.
    auto& close = Picture("CloseWindowButton", card.GetGameObject(), "ui_button_round_red",
                          TopRight({112.0f, 118.0f}, {-26.0f, -26.0f}));
    close.RaycastTarget = true;
    auto* button = close.GetGameObject().AddComponent<eng::ui::Button>();
    ButtonFeel(*button);
    Picture("Icon", close.GetGameObject(), "icon_close", Centered({60.0f, 60.0f}, {0.0f, 4.0f}));
    // The button is returned without a handler; the caller decides what closing does.
    return {&card.GetGameObject(), button};
}

// Each form covers the whole card, so forms on one card lie over each other and shown picks what
// starts visible.
eng::GameObject& AccountLook::FormNode(std::string_view name, eng::GameObject& card, bool shown) {
    auto& form = Node(name, card, Stretch());
    form.SetActive(shown);
    return form;
}

eng::ui::Button& AccountLook::Button(std::string_view name, eng::GameObject& parent,
                                     const RectValues& rect, std::string_view sprite,
                                     LocalizationKey key, float fontSize) {
    auto& face = Picture(name, parent, sprite, rect);
    face.RaycastTarget = true;
    face.PreserveAspect = false;
    auto* button = face.GetGameObject().AddComponent<eng::ui::Button>();
    ButtonFeel(*button);
    // The art has a lip at the bottom: the label sits a little above the centre.
    auto& label = Localized("Label", face.GetGameObject(), Padded({28, 20}, {28, 8}), key, fontSize,
                            eng::Color::White(), true);
    label.OutlineColor = LABEL_OUTLINE;
    label.OutlineWidth = 3.0f;
    return *button;
}

eng::GameObject& AccountLook::Spinner(std::string_view name, eng::GameObject& parent, float size) {
    auto& holder = Node(name, parent, Centered({size, size}, {0.0f, 4.0f}));
    auto& arrow = Picture("Arrow", holder, "icon_restart", Stretch());
    // The Rotator is on the holder but is given the arrow, so switching the holder off hides both.
    holder.AddComponent<Rotator>(Rotator::Def{&arrow.GetGameObject()});
    return holder;
}

LoadingButtonWidget& AccountLook::LoadingButton(std::string_view name, eng::GameObject& parent,
                                                const RectValues& rect, std::string_view sprite,
                                                LocalizationKey key) {
    auto& button = Button(name, parent, rect, sprite, key);
    // Sized from the rect's height, which must be a real one and not a stretch value: 150 gives a
    // spinner of 93.
    auto& spinner = Spinner("Loading", button.GetGameObject(), rect.SizeDelta.y * 0.62f);
    spinner.SetActive(false);
    return *button.GetGameObject().AddComponent<LoadingButtonWidget>(
        LoadingButtonWidget::Def{&button, &spinner});
}

InputFieldWidget::Def AccountLook::Field(std::string_view name, eng::GameObject& parent,
                                         const RectValues& rect, bool masked) {
    auto& well = Picture(name, parent, "ui_panel_inset", rect);
    well.RaycastTarget = true;
    well.PreserveAspect = false;
    auto* input = well.GetGameObject().AddComponent<eng::ui::InputField>();
    input->UseColorTint = false;
    if (masked) {
        input->SetContentType(eng::ui::ContentType::Password);
    }
    auto& text = Label("Text", well.GetGameObject(), Padded({30, 10}, {30, 10}), 44.0f, INK);
    text.Align = eng::TextAlign::Left;
    text.WordWrap = false;
    input->SetTextComponent(&text);

    // The error line hangs under the field by its top edge, from 2 to 42 below it, outside the
    // field's own rect.
    RectValues below;
    below.AnchorMin = {0.0f, 0.0f};
    below.AnchorMax = {1.0f, 0.0f};
    below.Pivot = {0.5f, 1.0f};
    below.SizeDelta = {0.0f, 40.0f};
    below.AnchoredPosition = {0.0f, -2.0f};
    auto& error = Label("Error", well.GetGameObject(), below, 28.0f, ERROR_INK);
    error.WordWrap = false;
    error.GetGameObject().SetActive(false);

    InputFieldWidget::Def def;
    def.Input = input;
    def.ErrorMessage = &error;
    def.DefaultImage = {well.GetSprite(), eng::Color::White()};
    // Same sprite as the default, so the two states differ only in tint.
    def.ErrorImage = {well.GetSprite(), FIELD_ERROR_TINT};
    return def;
}

// Takes two rows from the column, caption then field, and leaves its Gap as it found it.
InputFieldWidget::Def AccountLook::CaptionedField(std::string_view name, Column& column,
                                                  LocalizationKey caption, bool masked) {
    float gap = column.Gap;
    column.Gap = 4.0f;
    auto& label = Localized(std::string(name) + "Caption", *column.Parent,
                            column.Next({CONTENT_WIDTH, 48.0f}), caption, 36.0f, MUTED);
    label.Align = eng::TextAlign::Left;
    column.Gap = 58.0f;  // room for the error line
    // The error line ends 42 below the field, so 58 leaves 16 free before the next row.
    auto def = Field(name, *column.Parent, column.Next({CONTENT_WIDTH, FIELD_HEIGHT}), masked);
    column.Gap = gap;
    return def;
}

VerificationCodeWidget& AccountLook::CodeEntry(std::string_view name, eng::GameObject& parent,
                                               const RectValues& rect) {
    auto& box = Node(name, parent, rect);
    std::vector<eng::ui::Text*> slots;
    // Five slots of 128 and four gaps of 22 make 728, which puts the slot centres at -300, -150,
    // 0, 150 and 300.
    const float span = CODE_SLOTS * SLOT_WIDTH + (CODE_SLOTS - 1) * SLOT_GAP;
    for (int i = 0; i < CODE_SLOTS; ++i) {
        float x =
            -span * 0.5f + SLOT_WIDTH * 0.5f + static_cast<float>(i) * (SLOT_WIDTH + SLOT_GAP);
        auto& slot = Picture("Slot" + std::to_string(i + 1), box, "ui_slot",
                             Centered({SLOT_WIDTH, rect.SizeDelta.y}, {x, 0.0f}));
        slot.PreserveAspect = false;
        slots.push_back(
            &Label("Digit", slot.GetGameObject(), Padded({0, 14}, {0, 4}), 72.0f, INK, true));
    }
    // One invisible field over the slots takes the taps and the typing.
    auto* hit = box.AddComponent<eng::ui::Image>();
    hit->SetColor(eng::Color::Clear());
    // No text component is set on this field: the digits have labels of their own, handed to the
    // widget with it.
    auto* input = box.AddComponent<eng::ui::InputField>();
    input->UseColorTint = false;
    input->SetCharacterLimit(CODE_SLOTS);
    return *box.AddComponent<VerificationCodeWidget>(VerificationCodeWidget::Def{input, slots});
}

// Built by hand instead of through Button, which would tie the label to a fixed key; here the
// label goes to the widget as its Indicator.
TimerButtonWidget& AccountLook::TimerButton(std::string_view name, eng::GameObject& parent,
                                            const RectValues& rect) {
    auto& face = Picture(name, parent, "ui_button_blue", rect);
    face.RaycastTarget = true;
    face.PreserveAspect = false;
    auto* button = face.GetGameObject().AddComponent<eng::ui::Button>();
    ButtonFeel(*button);
    auto& indicator = Label("Label", face.GetGameObject(), Padded({28, 18}, {28, 6}), 32.0f,
                            eng::Color::White(), true);
    indicator.OutlineColor = LABEL_OUTLINE;
    indicator.OutlineWidth = 2.0f;
    TimerButtonWidget::Def def;
    def.Button = button;
    def.Indicator = &indicator;
    def.DisabledColor = eng::Color::Hex(0xdcd8f0);
    def.EnabledColor = eng::Color::White();
    return *face.GetGameObject().AddComponent<TimerButtonWidget>(def);
}

// Stacks hint, code, error, accept and resend from 140 down. The pointers in the result belong to
// objects under the form and are good only as long as those live.
AccountLook::CodeStep AccountLook::VerificationStep(eng::GameObject& form) {
    Column column{&form, 140.0f, 26.0f};
    auto& hint = Localized("Hint", form, column.Next({CONTENT_WIDTH, 150.0f}),
                           LocalizationKey::text_send_verify_email, 38.0f);
    hint.Bold = true;
    CodeStep step;
    step.Code = &CodeEntry("VerificationCode", form, column.Next({CONTENT_WIDTH, 150.0f}));
    // Set after the code row was taken, so this is the space under the error line: the code ends
    // at 466, the error runs from 492 to 542 and the accept button starts at 548.
    column.Gap = 6.0f;
    step.Error = &Label("VerificationCodeError", form, column.Next({CONTENT_WIDTH, 50.0f}), 34.0f,
                        ERROR_INK, true);
    column.Gap = 18.0f;
    step.Accept = &LoadingButton("AcceptButton", form, column.Next({640, BUTTON_HEIGHT}),
                                 "ui_button_green", LocalizationKey::apply);
    // Tall enough for the delivery-problem text with the support address.
    step.Timer = &TimerButton("ResendButton", form, column.Next({720, 160.0f}));
    return step;
}

void AccountLook::PasswordRules(Column& column) {
    float gap = column.Gap;
    column.Gap = 2.0f;
    auto& title = Localized("RulesTitle", *column.Parent, column.Next({CONTENT_WIDTH, 46.0f}),
                            LocalizationKey::title_password_must_contain, 34.0f, MUTED, true);
    title.Align = eng::TextAlign::Left;
    // Restored before the rules are placed, so the 2 separates only title and rules and the usual
    // gap follows the text.
    column.Gap = gap;
    auto& rules = Localized("Rules", *column.Parent, column.Next({CONTENT_WIDTH, 130.0f}),
                            LocalizationKey::text_password_must_contain, 34.0f, MUTED);
    rules.Align = eng::TextAlign::Left;
    // A short text starts right under the title instead of floating in the middle of its 130 high
    // rect.
    rules.VAlign = eng::TextVAlign::Top;
}

eng::ui::Button& AccountLook::DoneStep(eng::GameObject& form, LocalizationKey text,
                                       std::string_view buttonName) {
    // Rows 40 apart: the tick takes 170 to 320, the text 360 to 560, and the button starts at 600.
    Column column{&form, 170.0f, 40.0f};
    Picture("Check", form, "icon_check", column.Next({150, 150}), eng::Color::Hex(0x3cb44b));
    Localized("Text", form, column.Next({CONTENT_WIDTH, 200.0f}), text, 46.0f, INK, true);
    return Button(buttonName, form, column.Next({480, BUTTON_HEIGHT}), "ui_button_green",
                  LocalizationKey::ok);
}

// Takes a row from the column, so it has to be called at the heading's place in the order.
eng::ui::Text& AccountLook::Heading(Column& column, LocalizationKey key, float height) {
    return Localized("Heading", *column.Parent, column.Next({CONTENT_WIDTH, height}), key, 44.0f,
                     INK, true);
}

}  // namespace VelmoraID
