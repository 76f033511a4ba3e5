#pragma once

#include <cstdint>

#include "core/Component.h"
#include "core/Object.h"

namespace eng::ui {
class Text;
}

namespace VelmoraID {

// Goes on a button of a game screen (with the button on the same object): while signed out it
// reads "login" and opens the welcome window, while signed in it reads "logout" and signs the
// player out. The title follows sign-ins, sign-outs and language changes. Hidden when the module
// is unavailable.
class AccountButton : public eng::Component {
  public:
    explicit AccountButton(eng::ui::Text* title);

    void UpdateTtitle();
    void CallAction();

    void Start() override;
    void OnDestroy() override;

  private:
    eng::Ref<eng::ui::Text> _title;
    std::uint64_t _authSubscription = 0;
    std::uint64_t _languageSubscription = 0;
    std::uint64_t _unavailableSubscription = 0;
};

}  // namespace VelmoraID
