/*
 * Reads the shell panels' settings from a JSON asset into a plain object that the panel builders
 * take their languages, games and links from. Load starts from the defaults and lets LoadJson
 * overwrite what the text supplies, so a missing or broken asset still yields a usable config.
 */
#include "ShellPanelsConfig.h"

#include <optional>

#include "core/Json.h"
#include "core/Log.h"
#include "core/Resources.h"

// False means the text was not a JSON object, and then no field has been touched. Skipped entries
// and unreadable fields still give true.
bool ShellPanelsConfig::LoadJson(std::string_view text) {
    std::optional<eng::Json> root = eng::json::Parse(text);
    if (!root || !root->is_object()) {
        eng::Log::Error("ShellPanels is not a JSON object; the defaults stay");
        return false;
    }
    // Read into a local first, so that a length of 0 or below never replaces the present one.
    double duration = LoadingDuration;
    if (eng::json::Read(*root, "LoadingDuration", duration) && duration > 0.0) {
        LoadingDuration = static_cast<float>(duration);
    }
    eng::json::Read(*root, "RateUrlAndroid", RateUrlAndroid);
    eng::json::Read(*root, "RateUrlIos", RateUrlIos);
    // The old list is dropped only once an array is found: an empty array empties the list, a
    // missing key keeps it.
    if (auto it = root->find("Languages"); it != root->end() && it->is_array()) {
        Languages.clear();
        for (const eng::Json& entry : *it) {
            LanguageData language;
            if (!entry.is_object() || !eng::json::Read(entry, "tag", language.tag) ||
                language.tag.empty()) {
                eng::Log::Warning("ShellPanels: a language without a tag is skipped");
                continue;
            }
            eng::json::Read(entry, "Name", language.Name);
            // The panel indexes the list by id, so the id is the place in the list.
            language.id = static_cast<int>(Languages.size());
            // Skipped entries leave no gap in the ids: of three entries with the second lacking a
            // tag, the others get 0 and 1.
            Languages.push_back(language);
        }
    }
    if (auto it = root->find("OurGames"); it != root->end() && it->is_array()) {
        OurGames.clear();
        for (const eng::Json& entry : *it) {
            OurGame game;
            if (entry.is_object()) {
                eng::json::Read(entry, "AndroidUrl", game.AndroidUrl);
                eng::json::Read(entry, "Target", game.Target);
            }
            // Either one is enough, but an IosUrl alone is not.
            if (game.AndroidUrl.empty() && game.Target.empty()) {
                eng::Log::Warning(
                    "ShellPanels: a game without a store address or a place is skipped");
                continue;
            }
            eng::json::Read(entry, "Name", game.Name);
            eng::json::Read(entry, "Icon", game.Icon);
            eng::json::Read(entry, "IosUrl", game.IosUrl);
            OurGames.push_back(game);
        }
    }
    return true;
}

ShellPanelsConfig ShellPanelsConfig::Load(std::string_view assetName) {
    ShellPanelsConfig config;
    if (std::optional<std::string> text = eng::Resources::LoadText(assetName)) {
        config.LoadJson(*text);
    } else {
        eng::Log::Error("Asset " + std::string(assetName) +
                        " is missing; the shell panels use their defaults");
    }
    return config;
}
