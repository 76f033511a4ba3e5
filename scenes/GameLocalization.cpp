/*
 * Merges several JSON table files into one localization table and installs it as the game's
 * localization service. Install calls LoadTables, adds the language stored by the last run and
 * passes both to the service. From then on each language change is written back to the settings
 * store, which closes the loop for the next run.
 */
#include "GameLocalization.h"

#include <algorithm>
#include <memory>

#include "core/Json.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "core/SettingsStore.h"
#include "services/ILocalization.h"
#include "services/LocalizationTable.h"
#include "services/Services.h"
#include "services/TableLocalization.h"

std::vector<std::string> GameLocalization::TableFiles() {
    return {"localization/game.json", "localization/account.json", "localization/leaderboards.json",
            "localization/tutorial.json", "localization/ads.json"};
}

std::optional<eng::LocalizationTable> GameLocalization::LoadTables() {
    eng::Json languages = eng::Json::array();
    eng::Json terms = eng::Json::object();
    for (const std::string& file : TableFiles()) {
        std::optional<std::string> text = eng::Resources::LoadText(file);
        if (!text) {
            eng::Log::Warning("Localization table " + file + " is missing");
            continue;
        }
        std::string error;
        // Checked on its own first, so one broken file cannot spoil the others.
        if (!eng::LocalizationTable::Parse(*text, error)) {
            eng::Log::Error("Localization table " + file + " is unreadable: " + error);
            continue;
        }
        // Dereferenced without a check because the table parser has just accepted the same text.
        eng::Json root = *eng::json::Parse(*text);
        for (const eng::Json& code : root["languages"]) {
            // Keeps the languages in the order first seen, without duplicates: "en, ru" followed
            // by "ru, de" gives "en, ru, de".
            if (std::find(languages.begin(), languages.end(), code) == languages.end()) {
                languages.push_back(code);
            }
        }
        for (const auto& [term, texts] : root["terms"].items()) {
            for (const auto& [code, value] : texts.items()) {
                // Merged per language, not per term: if one file has a term in "en" and a later
                // one has it in "de", both texts stay. Only the same term and code is overwritten.
                terms[term][code] = value;
            }
        }
    }
    // No usable file, or none that lists a language, counts as having no table at all.
    if (languages.empty()) {
        return std::nullopt;
    }
    eng::Json merged = eng::Json::object();
    merged["languages"] = languages;
    merged["terms"] = terms;
    std::string error;
    std::optional<eng::LocalizationTable> table =
        eng::LocalizationTable::Parse(eng::json::Dump(merged), error);
    if (!table) {
        eng::Log::Error("Localization tables could not be merged: " + error);
    }
    return table;
}

void GameLocalization::Install() {
    std::optional<eng::LocalizationTable> table = LoadTables();
    const std::string stored = eng::SettingsStore::Instance().GetString(LANGUAGE_SETTING);
    // Without a table the service is still installed, with an empty one.
    auto localization = std::make_unique<eng::TableLocalization>(
        table ? std::move(*table) : eng::LocalizationTable{}, stored);
    // The raw pointer stays valid after the move below, which transfers ownership but leaves the
    // object where it is. The handler captures it for that reason, as the unique_ptr is empty by
    // then.
    eng::TableLocalization* installed = localization.get();
    installed->OnLanguageChanged.Subscribe([installed] {
        eng::SettingsStore::Instance().SetString(LANGUAGE_SETTING, installed->CurrentLanguage());
    });
    eng::Services::SetLocalization(std::move(localization));
}
