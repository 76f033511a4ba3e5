#pragma once

#include "account/ui/ILocalizationAdapter.h"
#include "core/Event.h"

namespace VelmoraID {

// The module's texts from the game's localization tables (eng::Services::Localization), so
// the module speaks the language the player chose and follows a change at once. The tables in
// place when Initialize runs are the ones whose language changes are followed.
class AdapterTableLocalization : public ILocalizationAdapter {
  public:
    void Initialize(std::function<void()> languageChangedCallback) override;
    // The tables' code by exact text: "en", "ru", "ua", "kz"; anything else is en.
    LanguageCode CurrentLanguageCode() const override;
    // The term in the current language; empty when the tables lack it.
    std::string GetTranslation(std::string_view key) const override;

    // Drops every callback (tests).
    static void Reset() { _onLanguageChanged.Clear(); }

  private:
    inline static eng::Event<> _onLanguageChanged;
};

}  // namespace VelmoraID
