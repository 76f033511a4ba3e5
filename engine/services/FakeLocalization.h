#pragma once

#include <map>
#include <string>
#include <vector>

#include "services/ILocalization.h"

namespace eng {

// Localization for tests: texts set directly, every language request recorded.
class FakeLocalization : public ILocalization {
  public:
    std::string Language = "en";
    // Language → term → text. A term without a text translates to itself.
    std::map<std::string, std::map<std::string, std::string, std::less<>>, std::less<>> Texts;
    // Codes SetCurrentLanguage accepts; empty: any code.
    std::vector<std::string> Known;
    std::vector<std::string> LanguageRequests;

    const std::string& CurrentLanguage() const override { return Language; }
    bool SetCurrentLanguage(std::string_view code) override;
    std::vector<std::string> Languages() const override { return Known; }
    std::string Translate(std::string_view term) const override;
    std::optional<std::string> TryTranslate(std::string_view term) const override;
};

}  // namespace eng
