/*
 * Keeps one button in step with the sign-in state. Start subscribes to the module's events, whose
 * handlers refresh the title or hide the object, and a click signs in or out according to the
 * state at that moment. OnDestroy detaches from the module's events, which outlive the button.
 */
#include "account/flows/AccountButton.h"

#include "account/flows/UserProfile.h"
#include "account/flows/VelmoraIdentity.h"
#include "account/ui/VelmoraLocalization.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace VelmoraID {

AccountButton::AccountButton(eng::ui::Text* title) : _title(title) {}

void AccountButton::Start() {
    // Without the module the button would lead nowhere.
    if (VelmoraIdentity::IsUnavailable()) {
        GetGameObject().SetActive(false);
        return;
    }
    UpdateTtitle();
    eng::Ref<AccountButton> self(this);
    // The handlers hold a weak reference, not this, so a call after the component is gone does
    // nothing.
    _unavailableSubscription = VelmoraIdentity::OnUnavailable.Subscribe([self] {
        if (auto* button = self.Get()) {
            button->GetGameObject().SetActive(false);
        }
    });
    // A screen may go away while a window still holds the subscribers it was given.
    auto update = [self] {
        if (auto* button = self.Get()) {
            button->UpdateTtitle();
        }
    };
    if (auto* button = GetComponent<eng::ui::Button>()) {
        button->OnClick.Subscribe([self] {
            if (auto* alive = self.Get()) {
                alive->CallAction();
            }
        });
    }
    _authSubscription = VelmoraIdentity::OnAuthStateChanged.Subscribe(update);
    _languageSubscription = VelmoraLocalization::OnLanguageChanged.Subscribe(update);
}

void AccountButton::OnDestroy() {
    // Start makes all three module subscriptions or none, so one id tells for all; zero means it
    // returned early or never ran.
    if (_authSubscription != 0) {
        VelmoraIdentity::OnAuthStateChanged.Unsubscribe(_authSubscription);
        VelmoraLocalization::OnLanguageChanged.Unsubscribe(_languageSubscription);
        VelmoraIdentity::OnUnavailable.Unsubscribe(_unavailableSubscription);
    }
}

void AccountButton::UpdateTtitle() {
    if (auto* title = _title.Get()) {
        title->SetText(
            VelmoraLocalization::GetTranslation(UserProfile::IsAuthorized() ? "logout" : "login"));
    }
}

void AccountButton::CallAction() {
    if (UserProfile::IsAuthorized()) {
        // A click handler cannot wait for the task; the title follows later through
        // OnAuthStateChanged.
        VelmoraIdentity::Logout().Forget();
    } else {
        VelmoraIdentity::Welcome().Forget();
    }
}

}  // namespace VelmoraID
