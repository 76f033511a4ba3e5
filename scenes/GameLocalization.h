#pragma once

#include <optional>
#include <string>
#include <vector>

namespace eng {
class LocalizationTable;
}

// The game's localization tables: every table file under "localization/" merged into one, with
// the current language kept between runs in the stored setting LANGUAGE_SETTING.
class GameLocalization {
  public:
    static constexpr const char* LANGUAGE_SETTING = "localization_language";

    // The table files, in the order their terms are merged (a later file wins a shared term).
    static std::vector<std::string> TableFiles();
    // The merged table; unreadable or missing files are logged and left out.
    static std::optional<eng::LocalizationTable> LoadTables();
    // Installs the tables as the game's localization in the language of the last run.
    static void Install();
};
