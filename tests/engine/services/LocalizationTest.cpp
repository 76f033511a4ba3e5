/*
 * Checks how a JSON table of terms is parsed and how lookups behave on top of it. Most tests build
 * a TableLocalization from the shared TABLE through Localization(), then read texts, switch
 * languages and count log lines with a LogCapture. The last test goes through a real file in a
 * temporary directory instead. A LogCapture has to exist before the call whose warnings it should
 * count.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/AtomicFile.h"
#include "core/Log.h"
#include "services/LocalizationTable.h"
#include "services/TableLocalization.h"
#include "support/TempDir.h"

namespace eng {
namespace {

// The gaps are deliberate: ua and kz are listed but have no texts, and "odd" holds one unlisted
// language and one text that is a number.
const char* TABLE = R"({
  "languages": ["en", "ru", "ua", "kz"],
  "terms": {
    "lvl": {"en": "Level {0}", "ru": "Уровень {0}"},
    "language_ru": {"en": "Russian", "ru": "Русский"},
    "only_en": {"en": "English only"},
    "odd": {"en": "fine", "de": "unlisted", "ru": 5}
  }
})";

// Uses EXPECT because ASSERT needs a function returning void. If parsing fails, the empty table
// lets the test go on and fail on its own checks.
TableLocalization Localization(std::string_view language = {}) {
    std::string error;
    std::optional<LocalizationTable> table = LocalizationTable::Parse(TABLE, error);
    EXPECT_TRUE(table.has_value()) << error;
    return TableLocalization(table.value_or(LocalizationTable{}), language);
}

TEST(LocalizationTableTest, MalformedTablesAreRejectedWithAReason) {
    const char* bad[] = {
        "",
        "[1, 2]",
        R"({"terms": {}})",
        R"({"languages": [], "terms": {}})",
        R"({"languages": ["en", 3], "terms": {}})",
        R"({"languages": ["en"]})",
        R"({"languages": ["en"], "terms": {"t": "not an object"}})",
    };
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::string error;
        EXPECT_FALSE(LocalizationTable::Parse(text, error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

TEST(LocalizationTableTest, BadTextsAreSkippedWithAWarningAndTheRestReads) {
    LogCapture log;
    TableLocalization localization = Localization("ru");
    // Both come from "odd": the unlisted "de" and the number given for "ru".
    EXPECT_EQ(log.CountContaining("skipped"), 2u);
    EXPECT_EQ(localization.Languages(), (std::vector<std::string>{"en", "ru", "ua", "kz"}));
    EXPECT_EQ(localization.Translate("odd"), "fine");  // the bad Russian text falls back
}

TEST(TableLocalizationTest, TranslatesInTheCurrentLanguageFallingBackToTheFirst) {
    TableLocalization localization = Localization("ru");
    EXPECT_EQ(localization.CurrentLanguage(), "ru");
    EXPECT_EQ(localization.Translate("lvl"), "Уровень {0}");
    EXPECT_EQ(localization.Translate("only_en"), "English only");
    // ua is a valid choice without a text for "lvl", so the lookup falls back to English, the
    // first language, and not to the previous ru.
    ASSERT_TRUE(localization.SetCurrentLanguage("ua"));
    EXPECT_EQ(localization.Translate("lvl"), "Level {0}");
}

TEST(TableLocalizationTest, AMissingTermShowsItselfWithOneWarningAndTryTranslateGivesNothing) {
    TableLocalization localization = Localization();
    LogCapture log;
    EXPECT_EQ(localization.Translate("no_such_term"), "no_such_term");
    EXPECT_EQ(localization.Translate("no_such_term"), "no_such_term");
    EXPECT_EQ(localization.TryTranslate("other_missing"), std::nullopt);
    // Two lookups of the same term leave a single warning, and TryTranslate leaves none.
    EXPECT_EQ(log.CountContaining("no_such_term"), 1u);
    EXPECT_EQ(log.CountContaining("other_missing"), 0u);
}

TEST(TableLocalizationTest, LanguageChangesAreAnnouncedOnceAndUnknownCodesKeepTheLanguage) {
    TableLocalization localization = Localization();
    EXPECT_EQ(localization.CurrentLanguage(), "en");  // no language given: the first
    int changes = 0;
    localization.OnLanguageChanged.Subscribe([&changes] { ++changes; });
    LogCapture log;

    EXPECT_TRUE(localization.SetCurrentLanguage("ru"));
    // Choosing the current language again succeeds but raises no event, so changes stays at 1.
    EXPECT_TRUE(localization.SetCurrentLanguage("ru"));
    EXPECT_FALSE(localization.SetCurrentLanguage("de"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(localization.CurrentLanguage(), "ru");
    EXPECT_EQ(log.CountContaining("\"de\""), 1u);
}

TEST(TableLocalizationTest, ReadsATableFileAndSurvivesAnUnreadableOne) {
    testing::TempDir dir;
    const std::string path = dir.Path() + "/terms.json";
    ASSERT_TRUE(AtomicFile::Write(path, TABLE));
    EXPECT_EQ(TableLocalization::FromFile(path)->Translate("language_ru"), "Russian");

    // The array and object are left open, so parsing fails. FromFile must still return a usable
    // object, in which each term looked up shows its own key.
    ASSERT_TRUE(AtomicFile::Write(path, "{\"languages\": [\"en\""));
    LogCapture log;
    std::unique_ptr<TableLocalization> broken = TableLocalization::FromFile(path);
    EXPECT_EQ(log.CountContaining("unreadable"), 1u);
    EXPECT_EQ(broken->CurrentLanguage(), "en");
    EXPECT_EQ(broken->Translate("lvl"), "lvl");
}

}  // namespace
}  // namespace eng
