/*
 * Answers from the game's localization service and passes its language changes on to the module's
 * callbacks. The callbacks sit in a static event shared by all instances.
 */
#include "account/ui/AdapterTableLocalization.h"

#include "account/ui/SupportAddress.h"
#include "services/ILocalization.h"
#include "services/Services.h"

namespace VelmoraID {

void AdapterTableLocalization::Initialize(std::function<void()> languageChangedCallback) {
    _onLanguageChanged.Subscribe(std::move(languageChangedCallback));
    // The lambda captures nothing and reaches only the static event, so it does not depend on this
    // adapter staying alive. After Reset it is still subscribed, and finds no subscribers to call.
    eng::Services::Localization().OnLanguageChanged.Subscribe([] {
        if (_onLanguageChanged.HasSubscribers()) {
            _onLanguageChanged.Raise();
        }
    });
}

LanguageCode AdapterTableLocalization::CurrentLanguageCode() const {
    const std::string& code = eng::Services::Localization().CurrentLanguage();
    for (LanguageCode known :
         {LanguageCode::en, LanguageCode::ru, LanguageCode::ua, LanguageCode::kz}) {
        // The match is exact: "ru" gives ru, while "RU" or "ru-RU" falls through to en.
        if (code == LanguageCodeName(known)) {
            return known;
        }
    }
    return LanguageCode::en;
}

std::string AdapterTableLocalization::GetTranslation(std::string_view key) const {
    auto text = eng::Services::Localization().TryTranslate(key);
    if (!text) {
        return {};
    }
    return SupportAddress::Complete(key, std::move(*text));
}

}  // namespace VelmoraID
