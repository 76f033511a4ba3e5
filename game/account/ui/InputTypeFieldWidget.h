#pragma once

#include <cstdint>
#include <string>

#include "account/ui/InputFieldWidget.h"
#include "account/ui/InputType.h"

namespace VelmoraID {

// A field that checks what is typed against its type's rule on every change and shows the
// rule's message while it fails. Never valid before the first edit.
class InputTypeFieldWidget : public InputFieldWidget {
  public:
    InputTypeFieldWidget(const Def& def, InputType type);

    InputType Type() const { return _inputType; }
    bool IsValid() const { return _isValid; }
    // Valid: the normal look. Invalid and empty: the "field-cannot-empty" text. Invalid with text:
    // the current message stays.
    bool Validate();

    void Awake() override;
    void OnDestroy() override;

  private:
    void Changed(const std::string& text);

    InputType _inputType;
    bool _isValid = false;
    eng::Ref<eng::ui::InputField> _subscribed;
    std::uint64_t _subscription = 0;
};

}  // namespace VelmoraID
