/*
 * Declares the widget that pairs an input field with its display slots; the field holds the code,
 * and the slots only show it.
 */
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/Object.h"

namespace eng::ui {
class InputField;
class Text;
}  // namespace eng::ui

namespace VelmoraID {

// The code entry: a digits-only field whose characters are shown one per slot.
class VerificationCodeWidget : public eng::Component {
  public:
    struct Def {
        eng::ui::InputField* Input = nullptr;
        std::vector<eng::ui::Text*> NumberSlots;
    };

    explicit VerificationCodeWidget(const Def& def);

    eng::ui::InputField* VerificationCodeInputField() const {
        return _verificationCodeInputField.Get();
    }
    // Gives the field's whole text, even when it has more characters than there are slots, and an
    // empty string when the field is gone.
    std::string GetVerificationCode() const;

    void Awake() override;
    void OnDestroy() override;

  private:
    void Changed(const std::string& code);

    eng::Ref<eng::ui::InputField> _verificationCodeInputField;
    // In display order: slot 0 shows the first character.
    std::vector<eng::Ref<eng::ui::Text>> _numberSlots;
    // Set in Awake and needed by OnDestroy to remove the handler.
    std::uint64_t _subscription = 0;
};

}  // namespace VelmoraID
