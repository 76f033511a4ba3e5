#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "core/Component.h"
#include "core/Event.h"
#include "core/Math.h"
#include "core/Object.h"
#include "draw/Sprite.h"

namespace eng::ui {
class InputField;
class Text;
}  // namespace eng::ui

namespace VelmoraID {

// A text field with an error line under it; the field's background shows whether it is in
// error. The error goes as soon as the player changes the text it was about.
class InputFieldWidget : public eng::Component {
  public:
    // The picture of the field's background (the Image on the input's object).
    struct Look {
        eng::Sprite Picture;
        eng::Color Tint = eng::Color::White();
    };
    struct Def {
        eng::ui::InputField* Input = nullptr;
        eng::ui::Text* ErrorMessage = nullptr;
        Look DefaultImage;
        Look ErrorImage;
    };

    explicit InputFieldWidget(const Def& def);

    std::string Text() const;
    void SetText(std::string_view text);
    eng::ui::InputField* InputField() const { return _inputField.Get(); }
    eng::ui::Text* ErrorMessage() const { return _errorMessage.Get(); }
    // Whether the error line is showing.
    bool HasError() const;

    void SetErrorStatus(std::string_view text);
    void SetDefaultStatus();

    void Awake() override;
    void OnDestroy() override;

  private:
    void ShowLook(const Look& look);
    void TextChanged(const std::string& text);

    eng::Ref<eng::ui::InputField> _inputField;
    eng::Ref<eng::ui::Text> _errorMessage;
    Look _defaultImage;
    Look _errorImage;
    // The text the shown error is about.
    std::string _textAtError;
    eng::Event<const std::string&>::SubscriptionId _changeSubscription = 0;
};

}  // namespace VelmoraID
