/*
 * Checks the data that the scenes read: translation tables, shell panel settings and tutorial
 * scripts. Some tests feed in hand-written JSON, by registering it as a resource or passing it
 * straight to the loader; the others read the shipped assets. Resources, services and the settings
 * store are shared by the whole process, so the fixture resets them after each test to keep
 * registered text out of the next one. Within a test, the tables and the stored language have to
 * be in place before GameLocalization::Install() reads them.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "GameLocalization.h"
#include "ShellPanelsConfig.h"
#include "core/Json.h"
#include "core/Log.h"
#include "core/Resources.h"
#include "core/SettingsStore.h"
#include "services/ILocalization.h"
#include "services/Services.h"

namespace {

class SceneDataTest : public ::testing::Test {
  protected:
    void SetUp() override { eng::SettingsStore::Instance().Open({}); }
    void TearDown() override {
        eng::Resources::Clear();
        eng::Services::Reset();
        eng::SettingsStore::Instance().Open({});
    }
    eng::LogCapture log;
};

TEST_F(SceneDataTest, TablesMergeAndKeepTheLanguageOfTheLastRun) {
    eng::Resources::RegisterText("localization/game.json", R"({"languages": ["en", "ru"], "terms": {
        "play": {"en": "PLAY", "ru": "ИГРАТЬ"}, "close": {"en": "Close"}}})");
    eng::Resources::RegisterText("localization/account.json",
                                 R"({"languages": ["en", "ru", "kz"], "terms": {
        "close": {"en": "Close it", "ru": "Закрыть", "kz": "Жабу"}}})");
    // Set before Install(), which takes its language from here. Only account.json lists kz and
    // only game.json has "play", so the checks below need the languages and terms of both files
    // joined.
    eng::SettingsStore::Instance().SetString(GameLocalization::LANGUAGE_SETTING, "kz");

    GameLocalization::Install();
    eng::ILocalization& tables = eng::Services::Localization();
    EXPECT_EQ("kz", tables.CurrentLanguage());
    EXPECT_EQ("Жабу", tables.Translate("close"));
    EXPECT_EQ("PLAY", tables.Translate("play"));  // no Kazakh text: the first language
    ASSERT_TRUE(tables.SetCurrentLanguage("ru"));
    EXPECT_EQ("ИГРАТЬ", tables.Translate("play"));
    EXPECT_EQ("ru", eng::SettingsStore::Instance().GetString(GameLocalization::LANGUAGE_SETTING));
}

TEST_F(SceneDataTest, BrokenTableFileIsLeftOutAndTheOtherStays) {
    eng::Resources::RegisterText("localization/game.json",
                                 R"({"languages": ["en"], "terms": {"play": {"en": "PLAY"}}})");
    // The text breaks off inside the terms object, so it cannot be parsed at all; this table must
    // then contribute nothing while game.json still loads.
    eng::Resources::RegisterText("localization/account.json",
                                 R"({"languages": ["en"], "terms": {"close": )");
    GameLocalization::Install();
    EXPECT_EQ("PLAY", eng::Services::Localization().Translate("play"));
    EXPECT_EQ(1u, log.CountContaining("localization/account.json is unreadable"));
}

TEST_F(SceneDataTest, ShellPanelsSkipEntriesTheyCannotUse) {
    ShellPanelsConfig config;
    ASSERT_TRUE(config.LoadJson(R"({"LoadingDuration": 2.5,
        "Languages": [{"Name": "English", "tag": "en", "id": 7}, {"Name": "No tag"}, {"Name": "Русский", "tag": "ru"}],
        "OurGames": [{"Name": "No address"}, {"Name": "Brick Cat", "Icon": "mascot_cat", "AndroidUrl": "market://x"}]})"));
    EXPECT_FLOAT_EQ(2.5f, config.LoadingDuration);
    ASSERT_EQ(2u, config.Languages.size());
    EXPECT_EQ("ru", config.Languages[1].tag);
    // The 7 given for English becomes 0, and the Russian entry gets 1, not 2, because ids count
    // the kept entries after the one without a tag is gone.
    EXPECT_EQ(0, config.Languages[0].id);  // the panel indexes its list by id
    EXPECT_EQ(1, config.Languages[1].id);
    ASSERT_EQ(1u, config.OurGames.size());
    EXPECT_EQ("Brick Cat", config.OurGames[0].Name);
    // Valid JSON but an array, not an object: the load is refused and the two languages read
    // before stay as they were.
    EXPECT_FALSE(config.LoadJson("[1, 2]"));
    EXPECT_EQ(2u, config.Languages.size());
}

TEST_F(SceneDataTest, ShippedAssetsReadAndOfferTheFourLanguages) {
    const ShellPanelsConfig config = ShellPanelsConfig::Load();
    ASSERT_EQ(4u, config.Languages.size());
    GameLocalization::Install();
    eng::ILocalization& tables = eng::Services::Localization();
    for (const LanguageData& language : config.Languages) {
        ASSERT_TRUE(tables.SetCurrentLanguage(language.tag)) << language.tag;
        EXPECT_TRUE(tables.TryTranslate("language_" + language.tag).has_value()) << language.tag;
        EXPECT_TRUE(tables.TryTranslate("play").has_value()) << language.tag;
    }
    EXPECT_FALSE(config.RateUrlAndroid.empty());
    EXPECT_FALSE(config.OurGames.empty());
}

// A missing translation would show the first language's words without a warning.
TEST_F(SceneDataTest, EveryTutorialStepAndControlsHintSpeaksTheFourLanguages) {
    // ASSERT_TRUE works only in functions that return void, so an unreadable file is noted by
    // EXPECT_TRUE and an empty object is returned in its place.
    auto load = [](const char* path) {
        std::optional<std::string> text = eng::Resources::LoadText(path);
        std::optional<eng::Json> json = text ? eng::json::Parse(*text) : std::nullopt;
        EXPECT_TRUE(json && json->is_object()) << path;
        return json.value_or(eng::Json::object());
    };
    const eng::Json scripts = load("config/TutorScripts.json");
    eng::Json terms = load("localization/tutorial.json")["terms"];
    // A term found in both files ends up with the entry from game.json.
    terms.update(load("localization/game.json")["terms"]);
    std::vector<std::string> wanted = {"tutor_tap", "tutor_tap_keys", "tutor_tap_pad",
                                       "settings_controls_keys", "settings_controls_pad"};
    int hints = 0;
    for (const char* script : {"menu", "default", "arcade", "boss"}) {
        for (const eng::Json& step : scripts[script]) {
            for (const char* field : {"name", "keys", "pad"}) {
                std::string term;
                if (eng::json::Read(step, field, term)) {
                    wanted.push_back(term);
                    // A step with a name and a pad text but no keys adds two terms and one hint.
                    // The string_view compares characters, where two plain pointers would compare
                    // addresses.
                    hints += std::string_view(field) != "name" ? 1 : 0;
                }
            }
        }
    }
    EXPECT_GT(hints, 0) << "no step has words of its own for keys or a pad";
    for (const std::string& term : wanted) {
        for (const char* language : {"en", "ru", "ua", "kz"}) {
            std::string text;
            // contains() comes first because terms[term] on a non-const object would add an empty
            // entry for an unknown term.
            EXPECT_TRUE(terms.contains(term) && eng::json::Read(terms[term], language, text) &&
                        !text.empty())
                << term << " has no " << language << " text";
        }
    }
}

}  // namespace
