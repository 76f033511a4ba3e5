#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "account/ui/ILocalizationAdapter.h"

namespace VelmoraID {

// A built-in table of every key with its Russian text, whatever the language code. The code
// only changes what requests report as `lang`.
class AdapterLocalLocalization : public ILocalizationAdapter {
  public:
    using Table = std::vector<std::pair<std::string, std::string>>;

    // Keeps `languageChangedCallback` as the only callback (replacing an earlier one).
    void Initialize(std::function<void()> languageChangedCallback) override;
    LanguageCode CurrentLanguageCode() const override { return _currentLanguageCode; }
    // The built-in text; a key the table lacks is logged as an error and gives an empty text.
    std::string GetTranslation(std::string_view key) const override;

    // Stores the code and runs the callback; the texts stay as they are.
    static void SetLanguage(LanguageCode code);
    // The table in its order (the delivery-problem text without the support address).
    static const Table& Translations();
    // Back to en without a callback (tests).
    static void Reset();

  private:
    inline static LanguageCode _currentLanguageCode = LanguageCode::en;
    inline static std::function<void()> _onLanguageChanged;
};

}  // namespace VelmoraID
