#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/Event.h"

namespace eng {

// The localization tables: texts of terms in the offered languages, and the current language.
// Texts come back as stored: "{0}" placeholders are left for the caller to fill.
class ILocalization {
  public:
    virtual ~ILocalization() = default;

    // Raised after the current language changed (not when it was set to what it already was).
    Event<> OnLanguageChanged;

    virtual const std::string& CurrentLanguage() const = 0;
    // Switches to a language the tables offer and returns true. An unknown code is logged and
    // the current language stays.
    virtual bool SetCurrentLanguage(std::string_view code) = 0;
    virtual std::vector<std::string> Languages() const = 0;
    // The term's text in the current language; a term the tables lack gives the term itself
    // (and one warning per term).
    virtual std::string Translate(std::string_view term) const = 0;
    // The term's text in the current language; none when the tables lack it. Never logs.
    virtual std::optional<std::string> TryTranslate(std::string_view term) const = 0;
};

}  // namespace eng
