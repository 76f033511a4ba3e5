/*
 * Gates the age screen on one stored setting: the presence of the key, not its value, decides
 * whether an age is known. The wheel's change event switches the apply button on or off, and a
 * click on the button reads the wheel's current entry, stores its age and raises the static event.
 * Awake connects these parts and OnDestroy disconnects them. Age 0 marks an entry that is no
 * choice, and ApplyUserAge does not store it.
 */
#include "startup/NeutralAgeScreenManager.h"

#include "startup/AgeOption.h"
#include "startup/SnapScrolling.h"
#include "core/GameObject.h"
#include "core/SettingsStore.h"
#include "ui/Button.h"
#include "ui/Text.h"

bool NeutralAgeScreenManager::IsAgeReady() {
    return eng::SettingsStore::Instance().HasKey(USER_AGE_PROPERTY_NAME);
}

// Writes age in both cases: without a stored age it becomes 0, so the caller's variable does not
// keep an older number.
bool NeutralAgeScreenManager::TryGetUserAge(int& age) {
    if (!IsAgeReady()) {
        age = 0;
        return false;
    }
    age = eng::SettingsStore::Instance().GetInt(USER_AGE_PROPERTY_NAME);
    return true;
}

void NeutralAgeScreenManager::Awake() {
    if (IsAgeReady() && _autoDestory) {
        eng::GameObject::Destroy(&GetGameObject());
    }
    GetGameObject().DontDestroyOnLoad();
    if (_applyButton != nullptr) {
        _applyButton->OnClick.Subscribe(this, &NeutralAgeScreenManager::ApplyUserAge);
        // The head entry is selected at first: nothing to apply yet.
        _applyButton->SetInteractable(false);
    }
    if (_snapScrollingAge != nullptr) {
        _snapScrollingAge->OnAgeOptionChanged.Subscribe(
            this, &NeutralAgeScreenManager::AgeOptionChangeHandler);
    }
    // Lets OnDestroy skip the disconnecting when Awake has not run.
    _wired = true;
}

void NeutralAgeScreenManager::OnDestroy() {
    if (!_wired) {
        return;
    }
    if (_applyButton != nullptr) {
        _applyButton->OnClick.Clear();
    }
    if (_snapScrollingAge != nullptr) {
        _snapScrollingAge->OnAgeOptionChanged.Unsubscribe(
            this, &NeutralAgeScreenManager::AgeOptionChangeHandler);
    }
}

void NeutralAgeScreenManager::ApplyUserAge() {
    AgeOption* option =
        _snapScrollingAge != nullptr ? _snapScrollingAge->GetCurrentElement() : nullptr;
    // Checked here as well as on the button, because ApplyUserAge is public and can be called
    // without a click.
    if (option == nullptr || option->Age == 0) {
        return;
    }
    const int age = option->Age;
    // Stored before the event is raised, so a subscriber that calls TryGetUserAge already finds
    // the new age.
    eng::SettingsStore::Instance().SetInt(USER_AGE_PROPERTY_NAME, age);
    if (OnApplyUserAge.HasSubscribers()) {
        OnApplyUserAge.Raise(age);
    }
    if (_autoDestory) {
        eng::GameObject::Destroy(&GetGameObject());
    }
}

void NeutralAgeScreenManager::AgeOptionChangeHandler(AgeOption* option) {
    if (_applyButton != nullptr) {
        _applyButton->SetInteractable(option != nullptr && option->Age != 0);
    }
}

void NeutralAgeScreenManager::LocalizeNeutralAgeScreen(const std::string& applyText,
                                                       const std::string& infoMessage) {
    if (_applyText != nullptr) {
        _applyText->SetText(applyText);
    }
    if (_infoMessage != nullptr) {
        _infoMessage->SetText(infoMessage);
    }
}
