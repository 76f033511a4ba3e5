#pragma once

#include "core/Component.h"
#include "core/Object.h"

namespace VelmoraID {

class Form;

// Base of the module's windows: shows one form at a time.
class Window : public eng::Component {
  public:
    // Hides the current form (if any), then shows `form` and makes it current. Not awaited: with
    // overridden Show/Hide that wait, the switch finishes on a later frame.
    void SetCurrentForm(Form* form);
    Form* CurrentForm() const { return _currentForm.Get(); }

  private:
    eng::Ref<Form> _currentForm;
};

}  // namespace VelmoraID
