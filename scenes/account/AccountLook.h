#pragma once

#include <string_view>

#include "account/ui/InputFieldWidget.h"
#include "account/ui/LocalizationKey.h"
#include "core/Math.h"
#include "ui/RectValues.h"

namespace eng {
class GameObject;
}
namespace eng::ui {
class Button;
class Image;
class Text;
}  // namespace eng::ui

namespace VelmoraID {

class LoadingButtonWidget;
class TimerButtonWidget;
class VerificationCodeWidget;

// The account windows' own look, built from the generated interface art: a cream card with a
// blue ribbon on a dimmed screen, coloured pill buttons, inset fields. Sizes are in reference
// pixels (1080 wide). Every label but the module's name is localized.
class AccountLook {
  public:
    static constexpr float CARD_WIDTH = 920.0f;
    static constexpr float CONTENT_WIDTH = 780.0f;
    static constexpr float FIELD_HEIGHT = 116.0f;
    static constexpr float BUTTON_HEIGHT = 132.0f;
    static constexpr eng::Color INK = eng::Color::Hex(0x3d2a63);
    static constexpr eng::Color MUTED = eng::Color::Hex(0x6f5f92);
    static constexpr eng::Color ERROR_INK = eng::Color::Hex(0xd12f4a);

    // Stacks elements down from the top of a parent, centred horizontally.
    struct Column {
        eng::GameObject* Parent = nullptr;
        float Y = 0.0f;
        float Gap = 18.0f;
        // A rectangle of the given size at the cursor; the cursor moves past it and the gap.
        eng::ui::RectValues Next(eng::Vector2 size);
        void Skip(float height) { Y += height; }
    };

    // Rect helpers.
    static eng::ui::RectValues Stretch();
    static eng::ui::RectValues Centered(eng::Vector2 size, eng::Vector2 offset = {});
    static eng::ui::RectValues TopRight(eng::Vector2 size, eng::Vector2 offset);
    static eng::GameObject& Node(std::string_view name, eng::GameObject& parent,
                                 const eng::ui::RectValues& rect);

    // A prefab's top object, built inactive so that every component wakes with its references
    // in place; Finish activates it.
    static eng::GameObject& BeginPrefab(std::string_view name, eng::GameObject* parent);
    static eng::GameObject* Finish(eng::GameObject& root);

    // A full-screen dim that also keeps touches from the game below.
    static eng::ui::Image& Dim(eng::GameObject& parent, float alpha);
    // A 9-slice picture by its logical name (a plain rectangle of `tint` without the art).
    static eng::ui::Image& Picture(std::string_view name, eng::GameObject& parent,
                                   std::string_view sprite, const eng::ui::RectValues& rect,
                                   eng::Color tint = eng::Color::White());
    static eng::ui::Text& Label(std::string_view name, eng::GameObject& parent,
                                const eng::ui::RectValues& rect, float fontSize,
                                eng::Color color = INK, bool bold = false);
    // A label whose text follows the language.
    static eng::ui::Text& Localized(std::string_view name, eng::GameObject& parent,
                                    const eng::ui::RectValues& rect, LocalizationKey key,
                                    float fontSize, eng::Color color = INK, bool bold = false);

    // The window card inside a safe area, with the ribbon title and the round close button.
    struct Card {
        eng::GameObject* Object = nullptr;
        eng::ui::Button* CloseButton = nullptr;
    };
    static Card WindowCard(eng::GameObject& windowRoot, float height);
    // A form: a stretched child of the card, shown or hidden as a whole.
    static eng::GameObject& FormNode(std::string_view name, eng::GameObject& card, bool shown);

    // A pill button with a localized label as its first child.
    static eng::ui::Button& Button(std::string_view name, eng::GameObject& parent,
                                   const eng::ui::RectValues& rect, std::string_view sprite,
                                   LocalizationKey key, float fontSize = 46.0f);
    // The same with a spinner that replaces the label while its request runs.
    static LoadingButtonWidget& LoadingButton(std::string_view name, eng::GameObject& parent,
                                              const eng::ui::RectValues& rect,
                                              std::string_view sprite, LocalizationKey key);
    // A spinner (turning arrow) under parent.
    static eng::GameObject& Spinner(std::string_view name, eng::GameObject& parent, float size);

    // A text field with its error line below; its rect is the field's. `masked` for passwords.
    static InputFieldWidget::Def Field(std::string_view name, eng::GameObject& parent,
                                       const eng::ui::RectValues& rect, bool masked);
    // Stacks a caption and a field into the column; returns the field's parts.
    static InputFieldWidget::Def CaptionedField(std::string_view name, Column& column,
                                                LocalizationKey caption, bool masked);
    // Five digit slots over one digits-only field.
    static VerificationCodeWidget& CodeEntry(std::string_view name, eng::GameObject& parent,
                                             const eng::ui::RectValues& rect);
    static TimerButtonWidget& TimerButton(std::string_view name, eng::GameObject& parent,
                                          const eng::ui::RectValues& rect);

    // The code step of registration and recovery, filled into a form.
    struct CodeStep {
        VerificationCodeWidget* Code = nullptr;
        LoadingButtonWidget* Accept = nullptr;
        eng::ui::Text* Error = nullptr;
        TimerButtonWidget* Timer = nullptr;
    };
    static CodeStep VerificationStep(eng::GameObject& form);
    // The password rules under the password fields.
    static void PasswordRules(Column& column);
    // A closing form: its text and an ok button (returned).
    static eng::ui::Button& DoneStep(eng::GameObject& form, LocalizationKey text,
                                     std::string_view buttonName);
    // A form's heading.
    static eng::ui::Text& Heading(Column& column, LocalizationKey key, float height = 80.0f);
};

}  // namespace VelmoraID
