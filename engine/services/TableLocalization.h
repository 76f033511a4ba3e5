#pragma once

#include <memory>
#include <set>
#include <string>

#include "services/ILocalization.h"
#include "services/LocalizationTable.h"

namespace eng {

// The embedded localization: one table, a current language, texts falling back to the table's
// first language.
class TableLocalization : public ILocalization {
  public:
    // `language` empty or not in the table: the table's first language ("en" for an empty one).
    explicit TableLocalization(LocalizationTable table, std::string_view language = {});
    // Reads a table file; an unreadable one is logged and gives an empty table.
    static std::unique_ptr<TableLocalization> FromFile(const std::string& path);

    const std::string& CurrentLanguage() const override { return _language; }
    bool SetCurrentLanguage(std::string_view code) override;
    std::vector<std::string> Languages() const override { return _table.Languages(); }
    std::string Translate(std::string_view term) const override;
    std::optional<std::string> TryTranslate(std::string_view term) const override;

    const LocalizationTable& Table() const { return _table; }

  private:
    LocalizationTable _table;
    std::string _language;
    mutable std::set<std::string, std::less<>> _warnedTerms;
};

}  // namespace eng
