/*
 * Drives a button that signs the player in or out and shows the current state as its title. Start
 * connects clicks and the identity and language events to CallAction and UpdateTtitle, and hides
 * the button when the identity module is unavailable. A click while signed in first opens the
 * question screen if there is one. Callbacks hold a Ref and test it, because they can outlast the
 * button.
 */
#include "account/flows/AccountButton.h"

#include "account/flows/UserProfile.h"
#include "account/flows/VelmoraIdentity.h"
#include "account/ui/VelmoraLocalization.h"
#include "core/GameObject.h"
#include "ui/Button.h"
#include "ui/Text.h"

namespace VelmoraID {

AccountButton::AccountButton(eng::ui::Text* title) : AccountButton(title, Question()) {}

// The root is also kept as a Ref, which later tells whether the question screen still exists.
AccountButton::AccountButton(eng::ui::Text* title, Question question)
    : _title(title), _question(question), _questionRoot(question.Root) {}

bool AccountButton::IsAsking() const {
    const eng::GameObject* root = _questionRoot.Get();
    return root != nullptr && root->ActiveSelf();
}

void AccountButton::Ask(bool show) {
    eng::GameObject* root = _questionRoot.Get();
    if (root == nullptr) {
        return;
    }
    // Filled in at each showing, so the nickname and language are current.
    if (show && _question.Text != nullptr) {
        std::string text = VelmoraLocalization::GetTranslation("logout_question");
        // Replaces the first "{0}", three characters long; a translation without it is shown
        // unchanged.
        if (const std::size_t at = text.find("{0}"); at != std::string::npos) {
            text.replace(at, 3, UserProfile::Nickname());
        }
        _question.Text->SetText(text);
    }
    root->SetActive(show);
}

void AccountButton::Start() {
    // Without the module the button would lead nowhere.
    if (VelmoraIdentity::IsUnavailable()) {
        GetGameObject().SetActive(false);
        return;
    }
    // The events below report only later changes, so the first title is set here.
    UpdateTtitle();
    eng::Ref<AccountButton> self(this);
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
    if (_question.SignOut != nullptr) {
        _question.SignOut->OnClick.Subscribe([self] {
            if (auto* alive = self.Get()) {
                alive->Ask(false);
                // The player may have been signed out while the question was open.
                if (UserProfile::IsAuthorized()) {
                    // Nothing waits for the result here; the title follows through
                    // OnAuthStateChanged.
                    VelmoraIdentity::Logout().Forget();
                }
            }
        });
    }
    if (_question.Stay != nullptr) {
        _question.Stay->OnClick.Subscribe([self] {
            if (auto* alive = self.Get()) {
                alive->Ask(false);
            }
        });
    }
    _authSubscription = VelmoraIdentity::OnAuthStateChanged.Subscribe(update);
    _languageSubscription = VelmoraLocalization::OnLanguageChanged.Subscribe(update);
}

void AccountButton::OnDestroy() {
    // The question is a screen of its own; it goes with its button.
    if (eng::GameObject* root = _questionRoot.Get()) {
        eng::GameObject::Destroy(root);
    }
    // Start can return before subscribing. One id answers for all three, as they are taken in the
    // same run of Start.
    if (_authSubscription != 0) {
        VelmoraIdentity::OnAuthStateChanged.Unsubscribe(_authSubscription);
        VelmoraLocalization::OnLanguageChanged.Unsubscribe(_languageSubscription);
        VelmoraIdentity::OnUnavailable.Unsubscribe(_unavailableSubscription);
    }
}

void AccountButton::UpdateTtitle() {
    if (auto* title = _title.Get()) {
        if (!UserProfile::IsAuthorized()) {
            title->SetText(VelmoraLocalization::GetTranslation("login"));
        } else if (UserProfile::Nickname().empty()) {
            title->SetText(VelmoraLocalization::GetTranslation("logout"));
        } else {
            title->SetText(UserProfile::Nickname());
        }
    }
}

void AccountButton::CallAction() {
    if (UserProfile::IsAuthorized()) {
        // Without a question screen, or once it is gone, the click signs out at once.
        if (_questionRoot.Get() != nullptr) {
            Ask(true);
        } else {
            VelmoraIdentity::Logout().Forget();
        }
    } else {
        VelmoraIdentity::Welcome().Forget();
    }
}

}  // namespace VelmoraID
