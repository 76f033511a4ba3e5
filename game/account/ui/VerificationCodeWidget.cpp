/*
 * Mirrors the text of one input field into a row of labels, one character each. Awake subscribes
 * Changed to the field, Changed redraws the row on every edit, and OnDestroy ends the
 * subscription.
 */
#include "account/ui/VerificationCodeWidget.h"

#include "ui/InputField.h"
#include "ui/Text.h"
#include "ui/Utf8.h"

namespace VelmoraID {

VerificationCodeWidget::VerificationCodeWidget(const Def& def)
    : _verificationCodeInputField(def.Input) {
    for (auto* slot : def.NumberSlots) {
        _numberSlots.emplace_back(slot);
    }
}

std::string VerificationCodeWidget::GetVerificationCode() const {
    auto* input = _verificationCodeInputField.Get();
    return input != nullptr ? input->GetText() : std::string();
}

void VerificationCodeWidget::Awake() {
    auto* input = _verificationCodeInputField.Get();
    if (input == nullptr) {
        return;
    }
    input->SetContentType(eng::ui::ContentType::IntegerNumber);
    // The lambda captures a bare this, so OnDestroy has to unsubscribe with this id before the
    // widget goes away.
    _subscription =
        input->OnValueChanged.Subscribe([this](const std::string& code) { Changed(code); });
}

void VerificationCodeWidget::OnDestroy() {
    if (auto* input = _verificationCodeInputField.Get()) {
        input->OnValueChanged.Unsubscribe(_subscription);
    }
}

void VerificationCodeWidget::Changed(const std::string& code) {
    std::u32string characters;
    eng::ui::Utf8::Decode(code, characters);
    // Text longer than the row is not drawn at all; the slots keep what they showed before.
    if (characters.size() > _numberSlots.size()) {
        return;
    }
    // Empties the unused slots from the end: with 6 slots and 2 characters, i runs from 5 down to
    // 2.
    for (std::size_t i = _numberSlots.size(); i-- > characters.size();) {
        if (auto* slot = _numberSlots[i].Get()) {
            slot->SetText("");
        }
    }
    for (std::size_t i = 0; i < characters.size(); ++i) {
        if (auto* slot = _numberSlots[i].Get()) {
            std::string digit;
            eng::ui::Utf8::Append(characters[i], digit);
            slot->SetText(digit);
        }
    }
}

}  // namespace VelmoraID
