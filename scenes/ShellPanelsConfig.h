#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "menus/LanguageData.h"

// The shell panels' editor data ("config/ShellPanels.json"): the loading bar's length, the
// offered languages, the store page to rate the game and the maker's other games.
class ShellPanelsConfig {
  public:
    static constexpr const char* ASSET = "config/ShellPanels.json";

    // A game's store page, or a place of this game (Target, then Name is a localization term).
    struct OurGame {
        std::string Name;
        std::string Icon;  // sprite name
        std::string AndroidUrl;
        std::string IosUrl;
        std::string Target;
    };

    float LoadingDuration = 3.0f;
    std::vector<LanguageData> Languages;
    std::string RateUrlAndroid;
    std::string RateUrlIos;
    std::vector<OurGame> OurGames;

    // Unreadable fields keep their defaults (logged); entries without a tag, or without an address
    // or a place, are skipped; language ids are the entries' indices.
    bool LoadJson(std::string_view text);
    static ShellPanelsConfig Load(std::string_view assetName = ASSET);
};
