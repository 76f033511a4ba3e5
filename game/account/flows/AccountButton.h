#pragma once

#include <cstdint>

#include "core/Component.h"
#include "core/Object.h"

namespace eng {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

namespace VelmoraID {

// Goes on a button of a game screen (with the button on the same object): while signed out it
// reads "login" and opens the welcome window, while signed in it shows the player's name and
// asks whether to sign out (the question's own screen; without one it signs out at once). The
// title follows sign-ins, sign-outs and language changes. Hidden when the module is unavailable.
class AccountButton : public eng::Component {
  public:
    // The sign-out question: a screen of its own, hidden until asked, with its text and answers.
    struct Question {
        eng::GameObject* Root = nullptr;
        eng::ui::Text* Text = nullptr;
        eng::ui::Button* SignOut = nullptr;
        eng::ui::Button* Stay = nullptr;
    };

    explicit AccountButton(eng::ui::Text* title);
    AccountButton(eng::ui::Text* title, Question question);

    void UpdateTtitle();
    void CallAction();

    bool IsAsking() const;

    void Start() override;
    void OnDestroy() override;

  private:
    void Ask(bool show);

    eng::Ref<eng::ui::Text> _title;
    Question _question;
    eng::Ref<eng::GameObject> _questionRoot;
    std::uint64_t _authSubscription = 0;
    std::uint64_t _languageSubscription = 0;
    std::uint64_t _unavailableSubscription = 0;
};

}  // namespace VelmoraID
