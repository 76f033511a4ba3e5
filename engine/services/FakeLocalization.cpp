/*
 * Looks terms up in the test's Texts under the current language and records language requests.
 * Translate builds on TryTranslate and falls back to the term itself. There is no fallback to
 * another language.
 */
#include "services/FakeLocalization.h"

#include <algorithm>

namespace eng {

bool FakeLocalization::SetCurrentLanguage(std::string_view code) {
    // Recorded before the check, so refused codes show up too.
    LanguageRequests.emplace_back(code);
    if (!Known.empty() && std::find(Known.begin(), Known.end(), code) == Known.end()) {
        return false;
    }
    // Asking for the current language again succeeds without raising the event.
    if (code != Language) {
        Language = code;
        if (OnLanguageChanged.HasSubscribers()) {
            OnLanguageChanged.Raise();
        }
    }
    return true;
}

std::optional<std::string> FakeLocalization::TryTranslate(std::string_view term) const {
    auto language = Texts.find(Language);
    if (language == Texts.end()) {
        return std::nullopt;
    }
    auto text = language->second.find(term);
    return text == language->second.end() ? std::nullopt : std::optional<std::string>(text->second);
}

std::string FakeLocalization::Translate(std::string_view term) const {
    return TryTranslate(term).value_or(std::string(term));
}

}  // namespace eng
