#pragma once

#include <string_view>

namespace VelmoraID {

// The module's languages; the names are the values of `lang` in requests.
enum class LanguageCode { en = 0, ru = 1, ua = 2, kz = 3 };

constexpr std::string_view LanguageCodeName(LanguageCode code) {
    switch (code) {
        case LanguageCode::ru:
            return "ru";
        case LanguageCode::ua:
            return "ua";
        case LanguageCode::kz:
            return "kz";
        case LanguageCode::en:
            break;
    }
    return "en";
}

}  // namespace VelmoraID
