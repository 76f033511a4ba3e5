#pragma once

#include <string>

#include "core/Component.h"
#include "core/Event.h"

class AgeOption;
class SnapScrolling;
namespace eng::ui {
class Button;
class Text;
}  // namespace eng::ui

// The age gate: asks for the player's age once with a wheel and an apply button, stores it
// ("user_age") and announces it. Once an age is stored the screen removes itself when created.
class NeutralAgeScreenManager : public eng::Component {
  public:
    static constexpr const char* USER_AGE_PROPERTY_NAME = "user_age";
    static inline eng::Event<int> OnApplyUserAge;

    bool _autoDestory = true;
    SnapScrolling* _snapScrollingAge = nullptr;
    eng::ui::Button* _applyButton = nullptr;
    eng::ui::Text* _applyText = nullptr;
    eng::ui::Text* _infoMessage = nullptr;

    static bool IsAgeReady();
    static bool TryGetUserAge(int& age);

    void ApplyUserAge();
    void AgeOptionChangeHandler(AgeOption* option);
    void LocalizeNeutralAgeScreen(const std::string& applyText, const std::string& infoMessage);

    void Awake() override;
    void OnDestroy() override;

  private:
    bool _wired = false;
};
