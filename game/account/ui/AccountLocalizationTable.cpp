/*
 * Loads the module's own table resource, checks it in full, then copies its languages and terms
 * into the table passed in. Everything that can return false comes before the first change to that
 * table.
 */
#include "account/ui/AccountLocalizationTable.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "core/Resources.h"
#include "services/LocalizationTable.h"

namespace VelmoraID {

bool AccountLocalizationTable::MergeInto(eng::LocalizationTable& table, std::string& error) {
    std::optional<std::string> text = eng::Resources::LoadText(RESOURCE);
    if (!text) {
        error = "the table " + std::string(RESOURCE) + " is missing";
        return false;
    }
    // The engine's reader checks the format; only then are the terms copied over.
    if (!eng::LocalizationTable::Parse(*text, error)) {
        return false;
    }
    // The reader's result served only as a check, so the text is parsed again here. The last
    // argument turns exceptions off.
    nlohmann::json json = nlohmann::json::parse(*text, nullptr, false);
    for (const auto& language : json["languages"]) {
        table.AddLanguage(language.get<std::string>());
    }
    for (const auto& [term, texts] : json["terms"].items()) {
        for (const auto& [language, value] : texts.items()) {
            // A value that is not a string is skipped, leaving the table's text for it as it was.
            if (value.is_string()) {
                table.SetText(term, language, value.get<std::string>());
            }
        }
    }
    return true;
}

}  // namespace VelmoraID
