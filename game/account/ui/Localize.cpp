/*
 * Sets a label's translated text on waking and again whenever the language changes, until the
 * component is destroyed.
 */
#include "account/ui/Localize.h"

#include "account/ui/VelmoraLocalization.h"
#include "ui/Text.h"

namespace VelmoraID {

void Localize::Awake() {
    UpdateText();
    VelmoraLocalization::OnLanguageChanged.Subscribe(this, &Localize::UpdateText);
}

void Localize::OnDestroy() {
    // Must name the same object and method as the subscription in Awake.
    VelmoraLocalization::OnLanguageChanged.Unsubscribe(this, &Localize::UpdateText);
}

void Localize::UpdateText() {
    if (auto* label = GetComponent<eng::ui::Text>()) {
        label->SetText(VelmoraLocalization::GetTranslation(LocalizationKeyName(_localizeKey)));
    }
}

}  // namespace VelmoraID
