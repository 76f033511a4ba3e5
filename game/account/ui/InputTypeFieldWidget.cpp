/*
 * Checks typed text against the rule of the field's type and shows the outcome through the base
 * class. Awake sets up the input and subscribes Changed, which stores the verdict in _isValid and
 * switches the look on every edit. Validate reads that stored verdict without running the rule
 * again, and OnDestroy ends the subscription.
 */
#include "account/ui/InputTypeFieldWidget.h"

#include "account/net/Constants.h"
#include "account/net/TextValidator.h"
#include "account/ui/VelmoraLocalization.h"
#include "ui/InputField.h"

namespace VelmoraID {
namespace {

bool Passes(InputType type, const std::string& text) {
    switch (type) {
        case InputType::Nickname:
            return TextValidator::ValidateNickname(text);
        case InputType::Email:
            return TextValidator::ValidateEmail(text);
        case InputType::Password:
            return TextValidator::ValidatePassword(text);
        case InputType::Login:
            return TextValidator::ValidateEmail(text) || TextValidator::ValidateNickname(text);
    }
    // Reached only by a value outside the enumeration, which then counts as invalid.
    return false;
}

// Called only after Passes has failed, so it picks a message and does not judge the text. For
// Login, a failing "ann@" gets the e-mail message and a failing "ann" the nickname one.
const char* FailureKey(InputType type, const std::string& text) {
    switch (type) {
        case InputType::Nickname:
            return "nickname-not-meet-conditions";
        case InputType::Email:
            return "email-not-meet-conditions";
        case InputType::Password:
            return "passwords-not-meet-conditions";
        case InputType::Login:
            // Whoever typed an at sign meant an address.
            return text.find('@') != std::string::npos ? "email-not-meet-conditions"
                                                       : "nickname-not-meet-conditions";
    }
    return "field-cannot-empty";
}

}  // namespace

InputTypeFieldWidget::InputTypeFieldWidget(const Def& def, InputType type)
    : InputFieldWidget(def), _inputType(type) {}

void InputTypeFieldWidget::Awake() {
    auto* input = InputField();
    if (input == nullptr) {
        return;
    }
    switch (_inputType) {
        case InputType::Nickname:
            input->SetCharacterLimit(Constants::USER::NICKNAME_CHARACTERS_SIZE);
            break;
        case InputType::Password:
            input->SetContentType(eng::ui::ContentType::Password);
            break;
        case InputType::Email:
            input->SetContentType(eng::ui::ContentType::EmailAddress);
            break;
        // Either kind of text may be typed here, so the input keeps the settings it was built
        // with.
        case InputType::Login:
            break;
    }
    // Remembers the very input that holds the handler, so OnDestroy uses the subscription number
    // on the event that issued it.
    _subscribed = input;
    _subscription =
        input->OnValueChanged.Subscribe([this](const std::string& text) { Changed(text); });
}

void InputTypeFieldWidget::OnDestroy() {
    // The handler captures this widget, so it must be removed before the widget goes. An Awake
    // that found no input leaves nothing to remove.
    if (auto* input = _subscribed.Get()) {
        input->OnValueChanged.Unsubscribe(_subscription);
    }
}

void InputTypeFieldWidget::Changed(const std::string& text) {
    _isValid = Passes(_inputType, text);
    if (_isValid) {
        SetDefaultStatus();
    } else {
        SetErrorStatus(VelmoraLocalization::GetTranslation(FailureKey(_inputType, text)));
    }
}

bool InputTypeFieldWidget::Validate() {
    if (_isValid) {
        SetDefaultStatus();
    } else if (Text().empty()) {
        SetErrorStatus(VelmoraLocalization::GetTranslation("field-cannot-empty"));
    }
    return _isValid;
}

}  // namespace VelmoraID
