#pragma once

#include <string>
#include <string_view>

namespace eng {
class LocalizationTable;
}

namespace VelmoraID {

// The module's terms for the game's localization tables, kept in their own table file so the
// game's tables need not repeat them.
class AccountLocalizationTable {
  public:
    static constexpr std::string_view RESOURCE = "localization/account.json";

    // Adds every term of the module's table file (same format as eng::LocalizationTable) to
    // `table`, replacing texts of the same term and language. False, with the reason, when the
    // file is missing or unreadable; `table` is then unchanged.
    static bool MergeInto(eng::LocalizationTable& table, std::string& error);
};

}  // namespace VelmoraID
