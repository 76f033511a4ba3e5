#pragma once

#include <vector>

#include "async/Task.h"
#include "core/Component.h"
#include "core/Object.h"

namespace eng::ui {
class Selectable;
}

namespace VelmoraID {

// One step of a window: an object whose controls are switched together.
class Form : public eng::Component {
  public:
    void EnableInteractable();
    void DisableInteractable();
    // Activate / deactivate the form's object; complete at once.
    virtual eng::Task<void> Show();
    virtual eng::Task<void> Hide();

    void Awake() override;

  private:
    void Gather();

    // Every control below the form, inactive ones included, as the form was built.
    std::vector<eng::Ref<eng::ui::Selectable>> _elements;
    bool _gathered = false;
};

}  // namespace VelmoraID
