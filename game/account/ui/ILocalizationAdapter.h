#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "account/ui/LanguageCode.h"

namespace VelmoraID {

// Where the module's texts come from.
class ILocalizationAdapter {
  public:
    virtual ~ILocalizationAdapter() = default;
    // `languageChangedCallback` runs after every change of the language (and of the texts).
    virtual void Initialize(std::function<void()> languageChangedCallback) = 0;
    virtual LanguageCode CurrentLanguageCode() const = 0;
    virtual std::string GetTranslation(std::string_view key) const = 0;
};

}  // namespace VelmoraID
