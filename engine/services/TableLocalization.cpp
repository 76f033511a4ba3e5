/*
 * Turns text terms into display text from one LocalizationTable and a current language. Translate
 * relies on TryTranslate, which tries the current language, then the table's first language; if
 * both miss, Translate returns the term itself. A language switch changes _language before
 * OnLanguageChanged is raised, so a subscriber that translates again already gets the new texts.
 */
#include "services/TableLocalization.h"

#include "core/Log.h"

namespace eng {

TableLocalization::TableLocalization(LocalizationTable table, std::string_view language)
    : _table(std::move(table)) {
    // The check reads _table, because the table parameter has already been moved from here.
    if (!language.empty() && _table.HasLanguage(language)) {
        _language = language;
    } else {
        _language = _table.Languages().empty() ? std::string("en") : _table.Languages().front();
    }
}

std::unique_ptr<TableLocalization> TableLocalization::FromFile(const std::string& path) {
    std::string error;
    std::optional<LocalizationTable> table = LocalizationTable::LoadFile(path, error);
    if (!table) {
        Log::Error("Localization table " + path + " is unreadable (" + error +
                   "); texts show their terms");
        return std::make_unique<TableLocalization>(LocalizationTable{});
    }
    return std::make_unique<TableLocalization>(std::move(*table));
}

bool TableLocalization::SetCurrentLanguage(std::string_view code) {
    // Choosing the current language again succeeds without raising the event. This also accepts
    // "en" on an empty table, which lists no languages.
    if (code == _language) {
        return true;
    }
    if (!_table.HasLanguage(code)) {
        Log::Warning("Unknown language code \"" + std::string(code) + "\"; the language stays \"" +
                     _language + "\"");
        return false;
    }
    _language = code;
    if (OnLanguageChanged.HasSubscribers()) {
        OnLanguageChanged.Raise();
    }
    return true;
}

std::optional<std::string> TableLocalization::TryTranslate(std::string_view term) const {
    if (const std::string* text = _table.Find(term, _language)) {
        return *text;
    }
    if (!_table.Languages().empty()) {
        if (const std::string* text = _table.Find(term, _table.Languages().front())) {
            return *text;
        }
    }
    return std::nullopt;
}

std::string TableLocalization::Translate(std::string_view term) const {
    if (std::optional<std::string> text = TryTranslate(term)) {
        return *text;
    }
    // emplace reports true only when the term was not yet in the set, so a text asked for on each
    // redraw is logged once.
    if (_warnedTerms.emplace(term).second) {
        Log::Warning("Localization: no text for term \"" + std::string(term) + "\"");
    }
    return std::string(term);
}

}  // namespace eng
