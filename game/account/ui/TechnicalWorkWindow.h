#pragma once

#include "core/Component.h"
#include "core/Object.h"

namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

namespace VelmoraID {

// The notice shown while the service is under maintenance.
class TechnicalWorkWindow : public eng::Component {
  public:
    struct Def {
        eng::ui::Text* Content = nullptr;
        eng::ui::Button* OkButton = nullptr;
    };

    explicit TechnicalWorkWindow(const Def& def);

    eng::ui::Text* Content() const { return _content.Get(); }
    eng::ui::Button* OkButton() const { return _okButton.Get(); }

  private:
    eng::Ref<eng::ui::Text> _content;
    eng::Ref<eng::ui::Button> _okButton;
};

}  // namespace VelmoraID
