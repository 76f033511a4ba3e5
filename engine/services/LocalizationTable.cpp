/*
 * Turns a JSON table into an ordered language list and a map of terms to texts, and answers exact
 * lookups on it. Parsing builds a local table through the same AddLanguage and SetText that
 * callers can use, and hands it out only when the whole text was accepted. Falling back to another
 * language is left to the caller, since a lookup tries just the language it is given.
 */
#include "services/LocalizationTable.h"

#include <algorithm>

#include "core/AtomicFile.h"
#include "core/Json.h"
#include "core/Log.h"

namespace eng {

std::optional<LocalizationTable> LocalizationTable::Parse(std::string_view text,
                                                          std::string& error) {
    std::optional<Json> root = json::Parse(text);
    if (!root) {
        error = "not valid JSON";
        return std::nullopt;
    }
    if (!root->is_object()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    auto languages = root->find("languages");
    if (languages == root->end() || !languages->is_array() || languages->empty()) {
        error = "\"languages\" must be a non-empty array of codes";
        return std::nullopt;
    }
    LocalizationTable table;
    // Languages must be in the table before the terms are read, because texts are checked against
    // this list. A repeated code is kept once, at its first position.
    for (const Json& code : *languages) {
        if (!code.is_string() || code.get_ref<const std::string&>().empty()) {
            error = "\"languages\" must hold non-empty strings";
            return std::nullopt;
        }
        table.AddLanguage(code.get_ref<const std::string&>());
    }
    auto terms = root->find("terms");
    if (terms == root->end() || !terms->is_object()) {
        error = "\"terms\" must be an object";
        return std::nullopt;
    }
    for (const auto& [term, texts] : terms->items()) {
        if (!texts.is_object()) {
            error = "term \"" + term + "\" must map language codes to texts";
            return std::nullopt;
        }
        // Only an accepted text creates its term, so a term with an empty object, or with each of
        // its texts skipped, is absent from the table and from TermCount().
        for (const auto& [code, value] : texts.items()) {
            if (!table.HasLanguage(code) || !value.is_string()) {
                Log::Warning("Localization table: skipped the \"" + code + "\" text of term \"" +
                             term + "\" (unlisted language or not a text)");
                continue;
            }
            table.SetText(term, code, value.get_ref<const std::string&>());
        }
    }
    return table;
}

// Sets the error only on failure, either for an unreadable file or with the reason from Parse.
std::optional<LocalizationTable> LocalizationTable::LoadFile(const std::string& path,
                                                             std::string& error) {
    std::optional<std::string> text = AtomicFile::Read(path);
    if (!text) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    return Parse(*text, error);
}

void LocalizationTable::AddLanguage(std::string_view code) {
    if (!HasLanguage(code)) {
        _languages.emplace_back(code);
    }
}

// A second text for the same term and language replaces the first.
void LocalizationTable::SetText(std::string_view term, std::string_view language,
                                std::string_view text) {
    AddLanguage(language);
    auto it = _terms.find(term);
    if (it == _terms.end()) {
        it = _terms.emplace(std::string(term), Texts{}).first;
    }
    it->second.insert_or_assign(std::string(language), std::string(text));
}

bool LocalizationTable::HasLanguage(std::string_view code) const {
    return std::find(_languages.begin(), _languages.end(), code) != _languages.end();
}

// The pointer refers to the string inside the table. Adding other terms or texts leaves it valid,
// as map nodes do not move; setting the same text again changes what it points to.
const std::string* LocalizationTable::Find(std::string_view term, std::string_view language) const {
    auto it = _terms.find(term);
    if (it == _terms.end()) {
        return nullptr;
    }
    auto text = it->second.find(language);
    return text == it->second.end() ? nullptr : &text->second;
}

}  // namespace eng
