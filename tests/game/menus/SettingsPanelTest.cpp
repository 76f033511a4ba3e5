/*
 * Tests the settings panel, the list of other games and the version text against a save record, a
 * fake localization and a counting vibration backend. SetUp builds the panel by hand; a test then
 * adjusts the record, calls OpenPanel and operates sliders or buttons. Results are read in three
 * places: the controls, the record in memory and the stored text under the LocalData key. Opening
 * must only display the record, while a change made through a control reaches both the record and
 * the store.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/shell/ShellFixture.h"
#include "platform/DeviceInfo.h"
#include "platform/Vibration.h"
#include "menus/OurGamesScreen.h"
#include "menus/SettingsPanel.h"
#include "menus/VersionView.h"
#include "ui/Slider.h"
#include "ui/Text.h"

namespace {

class SettingsPanelTest : public shell_testing::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // Reset comes first so that no earlier backend or state remains, then the new backend
        // counts pops instead of vibrating.
        eng::Vibration::Reset();
        eng::Vibration::SetBackend([this] { ++pops; });
        record = &MakeRecord();
        panel = &MakePanel<SettingsPanel>("Settings", UIState::Setting);
        eng::GameObject& root = panel->GetGameObject();
        panel->_close = MakeButton("Close", *panel);
        panel->_nextLanguage = MakeButton("Next", *panel);
        panel->_prevLanguage = MakeButton("Prev", *panel);
        panel->_musicVolume = eng::ui::RectTransform::Create("Music", &root)
                                  .GetGameObject()
                                  .AddComponent<eng::ui::Slider>();
        panel->_soundVolume = eng::ui::RectTransform::Create("Sound", &root)
                                  .GetGameObject()
                                  .AddComponent<eng::ui::Slider>();
        panel->_languageText = eng::ui::RectTransform::Create("Language", &root)
                                   .GetGameObject()
                                   .AddComponent<eng::ui::Text>();
        eng::ui::RectTransform& track = eng::ui::RectTransform::Create("Vibration", &root);
        eng::ui::RectDef off;
        // The two sides of the switch sit at -40 and 40, and these are also the knob's resting
        // places that the vibration test expects.
        off.AnchoredPosition = {-40.0f, 0.0f};
        eng::ui::RectDef on;
        on.AnchoredPosition = {40.0f, 0.0f};
        panel->_off = eng::ui::RectTransform::Create("Off", &track.GetGameObject(), off)
                          .GetGameObject()
                          .AddComponent<eng::ui::Button>();
        panel->_on = eng::ui::RectTransform::Create("On", &track.GetGameObject(), on)
                         .GetGameObject()
                         .AddComponent<eng::ui::Button>();
        // The knob is created on the "on" side, matching a record whose vibration is still
        // switched on.
        panel->_toggleImg = &eng::ui::RectTransform::Create("Knob", &track.GetGameObject(), on);
        // Each id equals its index in the list, so the tests can use CurrentLanguageId and list
        // positions interchangeably.
        panel->dataList = {{"English", "en", 0},
                           {"Русский", "ru", 1},
                           {"Українська", "ua", 2},
                           {"Қазақша", "kz", 3}};
        localization->Texts["ru"]["language_ru"] = "Русский";
    }

    void TearDown() override {
        ShellFixture::TearDown();
        // The backend lambda holds this, so it has to be removed before the fixture is destroyed.
        eng::Vibration::Reset();
    }

    void OpenPanel() {
        panel->Open().Forget();
        RunSeconds(0.6);
    }

    // Tells only that the record was stored at some point in the test. The key stays once written,
    // so a later true does not prove a second save.
    bool RecordStored() const { return eng::SettingsStore::Instance().HasKey("LocalData"); }

    SaveData* record = nullptr;
    SettingsPanel* panel = nullptr;
    int pops = 0;
};

// Filling the sliders from the record must not pass for a change by the player: nothing is stored
// and no vibration fires. The record is changed before OpenPanel because the controls are filled
// during opening.
TEST_F(SettingsPanelTest, OpenShowsTheRecordWithoutStoringAnything) {
    record->MusicVolume = 0.25f;
    record->SoundVolume = 0.75f;
    record->Language = "ru";
    OpenPanel();
    EXPECT_FLOAT_EQ(0.25f, panel->_musicVolume->Value());
    EXPECT_FLOAT_EQ(0.75f, panel->_soundVolume->Value());
    EXPECT_EQ("ru", localization->Language);
    EXPECT_EQ(1, panel->CurrentLanguageId);
    EXPECT_EQ("Русский", panel->_languageText->GetText());
    EXPECT_FALSE(RecordStored());
    EXPECT_EQ(0, pops);
}

// No list entry has the tag "de", so the selection falls back to index 0, yet the tables are still
// asked for "de" itself, and just once.
TEST_F(SettingsPanelTest, StoredLanguageWithoutEntryStillReachesTheTables) {
    record->Language = "de";
    OpenPanel();
    EXPECT_EQ(std::vector<std::string>{"de"}, localization->LanguageRequests);
    EXPECT_EQ(0, panel->CurrentLanguageId);
}

TEST_F(SettingsPanelTest, VolumesApplyAndAreWrittenOnEveryChange) {
    OpenPanel();
    panel->_musicVolume->SetValue(0.1f);
    EXPECT_FLOAT_EQ(0.1f, record->MusicVolume);
    EXPECT_TRUE(RecordStored());
    panel->_soundVolume->SetValue(0.9f);
    EXPECT_FLOAT_EQ(0.9f, record->SoundVolume);
    // Looks into the stored text, so the value must be written in short decimal form. The float
    // nearest to 0.9 is about 0.89999998, and printing that in full would not match.
    EXPECT_NE(std::string::npos,
              eng::SettingsStore::Instance().GetString("LocalData").find("\"SoundVolume\":0.9"));
}

TEST_F(SettingsPanelTest, CloseDropsTheControlsAndSaves) {
    OpenPanel();
    ASSERT_TRUE(panel->_close->Press());
    // Checked before any time passes: the save happens on the press, not at the end of the fade.
    EXPECT_TRUE(RecordStored());
    RunSeconds(0.6);
    EXPECT_FALSE(Shown(*panel));
    panel->_musicVolume->SetValue(0.05f);
    // The slider still moves, but its handler is gone, so the record keeps the 0.5 it had when the
    // panel was open.
    EXPECT_FLOAT_EQ(0.5f, record->MusicVolume);
    EXPECT_FALSE(panel->_nextLanguage->OnClick.HasSubscribers());
}

// From and To are positions in dataList; Forward picks the next button over the previous one.
struct StepCase {
    int From;
    bool Forward;
    int To;
};

class SettingsLanguageTest : public SettingsPanelTest,
                             public ::testing::WithParamInterface<StepCase> {};

// Stepping runs modulo the four entries: forward from 3 gives 0, and back from 0 gives 3. The
// starting point is set through the record's tag, so opening must first translate it into an
// index. The choice then has to show up in the panel, the tables, the record and the store.
TEST_P(SettingsLanguageTest, SteppingWrapsAroundAndStoresTheChoice) {
    record->Language = panel->dataList[static_cast<std::size_t>(GetParam().From)].tag;
    OpenPanel();
    ASSERT_TRUE((GetParam().Forward ? panel->_nextLanguage : panel->_prevLanguage)->Press());
    const std::string& expected = panel->dataList[static_cast<std::size_t>(GetParam().To)].tag;
    EXPECT_EQ(GetParam().To, panel->CurrentLanguageId);
    EXPECT_EQ(expected, localization->Language);
    EXPECT_EQ(expected, record->Language);
    // The fake tables know one name; any other term comes back as itself.
    const std::string name = expected == "ru" ? "Русский" : "language_" + expected;
    EXPECT_EQ(name, panel->_languageText->GetText());
    EXPECT_NE(std::string::npos, eng::SettingsStore::Instance()
                                     .GetString("LocalData")
                                     .find("\"Language\":\"" + expected + "\""));
}

INSTANTIATE_TEST_SUITE_P(Steps, SettingsLanguageTest,
                         ::testing::Values(StepCase{3, true, 0}, StepCase{0, false, 3},
                                           StepCase{0, true, 1}, StepCase{2, false, 1}));

TEST_F(SettingsPanelTest, VibrationSwitchFlipsOnATapAnywhereMovesTheKnobAndPopsWhenSwitchedOn) {
    OpenPanel();
    ASSERT_TRUE(panel->_on->Press());  // the side it rests on: it flips all the same
    EXPECT_FALSE(record->IsVibro);
    EXPECT_TRUE(RecordStored());
    // Switching off stays silent; only switching on gives a pop as a sample.
    EXPECT_EQ(0, pops);
    RunSeconds(0.6);
    EXPECT_FLOAT_EQ(-40.0f, panel->_toggleImg->AnchoredPosition().x);

    // The same button is pressed again although the knob now rests on the other side, so either
    // direction works from one button.
    ASSERT_TRUE(panel->_on->Press());
    EXPECT_TRUE(record->IsVibro);
    EXPECT_EQ(1, pops);
    // Part way through the slide the knob must lie strictly between the two sides, which rules out
    // a jump; after 0.55 seconds in total it has arrived.
    RunSeconds(0.25);
    EXPECT_GT(panel->_toggleImg->AnchoredPosition().x, -40.0f);
    EXPECT_LT(panel->_toggleImg->AnchoredPosition().x, 40.0f);
    RunSeconds(0.3);
    EXPECT_FLOAT_EQ(40.0f, panel->_toggleImg->AnchoredPosition().x);
}

TEST_F(SettingsPanelTest, OtherGamesOpenTheirStorePagesAndTheVersionReadsAsAVersion) {
    auto& screen = MakePanel<OurGamesScreen>("OurGames", UIState::OurGames);
    screen._return = MakeButton("Return", screen);
    screen._btns = {{MakeButton("First", screen), "https://games.example/first", "ios-first"},
                    {MakeButton("Second", screen), "https://games.example/second", "ios-second"}};
    screen.Open().Forget();
    RunSeconds(0.6);
    // Pressing the second button first shows that each one opens its own address. Here the first
    // of the two strings in an entry is used, not the ios one.
    ASSERT_TRUE(screen._btns[1].Btn->Press());
    ASSERT_TRUE(screen._btns[0].Btn->Press());
    EXPECT_EQ(
        (std::vector<std::string>{"https://games.example/second", "https://games.example/first"}),
        opened);
    ASSERT_TRUE(screen._return->Press());
    RunSeconds(0.6);
    EXPECT_FALSE(Shown(screen));

    EXPECT_EQ("v" + eng::DeviceInfo::AppVersion(), VersionView::VersionText());
    const std::string build = VersionView::BuildText();
    EXPECT_EQ(std::string::npos, build.find(' '));
    // Calling rfind with position 0 can only match at the start, so this is a prefix test: the
    // build text begins with the version and a dash.
    EXPECT_EQ(0u, build.rfind(eng::DeviceInfo::AppVersion() + "-", 0));
}

TEST_F(SettingsPanelTest, AStorePageThatCannotBeOpenedHereSaysSo) {
    auto& screen = MakePanel<OurGamesScreen>("OurGames", UIState::OurGames);
    screen._btns = {{MakeButton("First", screen), "https://games.example/first", "ios-first"}};
    screen._note = eng::ui::RectTransform::Create("Note", &screen.GetGameObject())
                       .GetGameObject()
                       .AddComponent<eng::ui::Text>();
    localization->Texts["en"]["link_unavailable"] = "This link cannot be opened on this device";
    bool opens = false;
    // The launcher reads the local flag by reference, so flipping opens later changes its answer
    // without installing another one.
    eng::UrlOpener::SetLauncher([&opens](const std::string&) { return opens; });
    screen.Open().Forget();
    RunSeconds(0.6);
    ASSERT_TRUE(screen._btns[0].Btn->Press());
    EXPECT_EQ("This link cannot be opened on this device", screen._note->GetText());
    opens = true;
    ASSERT_TRUE(screen._btns[0].Btn->Press());
    // A successful launch clears the note, so the message from the failed attempt does not linger.
    EXPECT_EQ("", screen._note->GetText());
}

}  // namespace
