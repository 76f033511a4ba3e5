#include "account/ui/InputFieldWidget.h"

#include "core/GameObject.h"
#include "ui/Image.h"
#include "ui/InputField.h"
#include "ui/Text.h"

namespace VelmoraID {

InputFieldWidget::InputFieldWidget(const Def& def)
    : _inputField(def.Input),
      _errorMessage(def.ErrorMessage),
      _defaultImage(def.DefaultImage),
      _errorImage(def.ErrorImage) {}

std::string InputFieldWidget::Text() const {
    auto* input = _inputField.Get();
    return input != nullptr ? input->GetText() : std::string();
}

void InputFieldWidget::SetText(std::string_view text) {
    if (auto* input = _inputField.Get()) {
        input->SetText(text);
    }
}

void InputFieldWidget::Awake() {
    if (auto* input = _inputField.Get()) {
        _changeSubscription =
            input->OnValueChanged.Subscribe([this](const std::string& text) { TextChanged(text); });
    }
}

void InputFieldWidget::OnDestroy() {
    if (auto* input = _inputField.Get(); input != nullptr && _changeSubscription != 0) {
        input->OnValueChanged.Unsubscribe(_changeSubscription);
    }
    _changeSubscription = 0;
}

void InputFieldWidget::TextChanged(const std::string& text) {
    if (HasError() && text != _textAtError) {
        SetDefaultStatus();
    }
}

// No flag is stored: the error line's own active state is the answer, so without a line this is
// false.
bool InputFieldWidget::HasError() const {
    auto* line = _errorMessage.Get();
    return line != nullptr && line->GetGameObject().ActiveSelf();
}

void InputFieldWidget::SetErrorStatus(std::string_view text) {
    _textAtError = Text();
    if (auto* line = _errorMessage.Get()) {
        line->SetText(text);
        line->GetGameObject().SetActive(true);
    }
    ShowLook(_errorImage);
}

void InputFieldWidget::SetDefaultStatus() {
    if (auto* line = _errorMessage.Get()) {
        // The old message stays in the hidden line until the next SetErrorStatus replaces it.
        line->GetGameObject().SetActive(false);
    }
    ShowLook(_defaultImage);
}

void InputFieldWidget::ShowLook(const Look& look) {
    auto* input = _inputField.Get();
    auto* background = input != nullptr ? input->GetComponent<eng::ui::Image>() : nullptr;
    if (background == nullptr) {
        return;
    }
    // A look without a picture keeps the current sprite and changes only the tint.
    if (look.Picture.IsValid()) {
        background->SetSprite(look.Picture);
    }
    background->SetColor(look.Tint);
}

}  // namespace VelmoraID
