/*
 * Drives the main menu, the game panel and the loading bar, and checks what they display, write to
 * the save record and raise as events. Lambdas subscribed to the static events append to vectors,
 * so a test opens a panel, presses a button, lets time pass with RunSeconds and compares the
 * recorded sequence. Panels are wired by hand through their fields, and that wiring has to be
 * complete before Open. The subscriptions and the local time offset outlive a single test object,
 * so they are set in SetUp and undone in TearDown. Parameterised suites cover the arcade boss rule
 * and the dates on which the daily reward is offered.
 */
#include <gtest/gtest.h>

#include <vector>

#include "common/BoosterEvents.h"
#include "core/Clock.h"
#include "core/DateTime.h"
#include "game/shell/ShellFixture.h"
#include "merge/SessionsControl.h"
#include "platform/Application.h"
#include "blockers/CloudBlocker.h"
#include "menus/GamePanel.h"
#include "menus/LoadingScreen.h"
#include "menus/MainMenu.h"
#include "shell/panels/UIStateMachine.h"
#include "shell/tutorial/TutorBrain.h"
#include "shell/tutorial/TutorStep.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace {

// Everything the menu and the game panel raise towards the play sessions and the switcher.
class MenuEventsTest : public shell_testing::ShellFixture {
  protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // A zone east of UTC, so the local date differs from the UTC date near midnight.
        eng::DateTime::OverrideLocalOffset(180);
        // The lambdas capture this and the events are static, so the returned ids are kept to
        // remove exactly these subscribers later.
        starts = SessionsControl::OnStartSession.Subscribe(
            [this](GameType type) { started.push_back(type); });
        pauses =
            SessionsControl::OnPause.Subscribe([this](bool pause) { paused.push_back(pause); });
        boosters =
            BoosterEvents::OnCallBooster.Subscribe([this](Booster b) { called.push_back(b); });
        // The bool sent along with the state is dropped; the tests compare only which panels were
        // asked for, and in what order.
        panels = UIStateMachine::OnOpenPanel.Subscribe(
            [this](UIState state, bool) { requested.push_back(state); });
    }

    // Unsubscribes before the base teardown, because a later raise would otherwise call into a
    // destroyed fixture. Passing nullopt removes the three-hour offset, so it does not leak into
    // tests that run afterwards.
    void TearDown() override {
        SessionsControl::OnStartSession.Unsubscribe(starts);
        SessionsControl::OnPause.Unsubscribe(pauses);
        BoosterEvents::OnCallBooster.Unsubscribe(boosters);
        UIStateMachine::OnOpenPanel.Unsubscribe(panels);
        eng::DateTime::OverrideLocalOffset(std::nullopt);
        ShellFixture::TearDown();
    }

    std::vector<GameType> started;
    std::vector<bool> paused;
    std::vector<Booster> called;
    std::vector<UIState> requested;
    eng::Event<GameType>::SubscriptionId starts = 0;
    eng::Event<bool>::SubscriptionId pauses = 0;
    eng::Event<Booster>::SubscriptionId boosters = 0;
    eng::Event<UIState, bool>::SubscriptionId panels = 0;
};

class MainMenuTest : public MenuEventsTest {
  protected:
    // Builds a menu with everything Open touches: coins text, tutorial, daily panel, cloud
    // animation and both play buttons. The record is created first and kept by pointer, so a test
    // can still change it before it calls OpenMenu.
    void SetUp() override {
        MenuEventsTest::SetUp();
        record = &MakeRecord();
        menu = &MakePanel<MainMenu>("MainMenu", UIState::Menu);
        menu->_play = MakeButton("Play", *menu);
        menu->_playArcade = MakeButton("PlayArcade", *menu);
        menu->_coinsText = eng::ui::RectTransform::Create("Coins", &menu->GetGameObject())
                               .GetGameObject()
                               .AddComponent<eng::ui::Text>();
        game = &MakePanel<GamePanel>("GamePanel", UIState::Game);
        menu->_gamePanel = game;
        daily = &MakePanel<BasePanel>("DailyReward", UIState::DailyReward);
        menu->_dailyReward = daily;
        eng::GameObject* tutorObject = eng::GameObject::Create("Tutorial");
        // Starts inactive so that the first test can tell that opening the menu is what switched
        // the tutorial on.
        tutorObject->SetActive(false);
        tutor = tutorObject->AddComponent<TutorBrain>();
        tutor->_stepsMenu = {
            eng::GameObject::Create("Hello", tutorObject)->AddComponent<TutorStep>()};
        menu->_tutor = tutor;
        // Stands in for the arcade game: a start is recorded as a pair of level and boss flag, and
        // no field is built.
        menu->_gameArcade = [this](int level, bool boss) { arcadeLevels.push_back({level, boss}); };
        menu->_anims = eng::GameObject::Create("Clouds")->AddComponent<CloudBlocker>();
    }

    // Open only begins the work, and the panel becomes open as time advances. The 1.2 seconds
    // cover the whole opening, so callers can check the result or press buttons straight away.
    void OpenMenu() {
        menu->Open().Forget();
        RunSeconds(1.2);
    }

    SaveData* record = nullptr;
    MainMenu* menu = nullptr;
    GamePanel* game = nullptr;
    BasePanel* daily = nullptr;
    TutorBrain* tutor = nullptr;
    std::vector<std::pair<int, bool>> arcadeLevels;
};

TEST_F(MainMenuTest, OpenShowsCoinsStartsTheTutorAndRaisesTheFrameRate) {
    // Fixes a known starting rate, so the last check does not depend on what an earlier test left
    // in this global setting.
    eng::Application::SetTargetFrameRate(60);
    record->Coins = 345;
    OpenMenu();
    EXPECT_TRUE(menu->IsOpen);
    EXPECT_EQ("345", menu->_coinsText->GetText());
    // Opening alone marks the menu tutorial as done in the record; no step has to be completed by
    // the player.
    EXPECT_TRUE(record->MenuTutorCompleted);
    EXPECT_TRUE(tutor->GetGameObject().ActiveSelf());
    EXPECT_EQ(MainMenu::MENU_FRAME_RATE, eng::Application::TargetFrameRate());
}

TEST_F(MainMenuTest, PlayStartsTheDefaultGameAfterTheTransition) {
    OpenMenu();
    ASSERT_TRUE(menu->_play->Press());
    RunSeconds(0.3);
    // The press only starts a transition. Nothing may have started at 0.3 seconds, and by 0.5
    // seconds the session has begun and the game panel has been requested.
    EXPECT_TRUE(started.empty());
    RunSeconds(0.2);
    EXPECT_EQ(std::vector<GameType>{GameType::Default}, started);
    EXPECT_EQ(std::vector<UIState>{UIState::Game}, requested);
}

struct LevelCase {
    int CurrentLevel;
    bool IsBoss;
};

class MainMenuArcadeTest : public MainMenuTest, public ::testing::WithParamInterface<LevelCase> {};

// Levels count from zero, so a boss level is one where the level plus one divides by five: 4 is
// the fifth level and 9 the tenth, while 5 is the sixth and plain. The level is passed on
// unchanged, and the session type must be Arcade, not Default.
TEST_P(MainMenuArcadeTest, ArcadePlaysTheCurrentLevelBossEveryFifth) {
    record->CurrentLevel = GetParam().CurrentLevel;
    OpenMenu();
    ASSERT_TRUE(menu->_playArcade->Press());
    RunSeconds(0.5);
    ASSERT_EQ(1u, arcadeLevels.size());
    EXPECT_EQ(GetParam().CurrentLevel, arcadeLevels[0].first);
    EXPECT_EQ(GetParam().IsBoss, arcadeLevels[0].second);
    EXPECT_EQ(std::vector<GameType>{GameType::Arcade}, started);
}

INSTANTIATE_TEST_SUITE_P(Levels, MainMenuArcadeTest,
                         ::testing::Values(LevelCase{0, false}, LevelCase{3, false},
                                           LevelCase{4, true}, LevelCase{5, false},
                                           LevelCase{9, true}, LevelCase{14, true}));

// When the reward was last taken, relative to the frozen clock of the daily test, which turns each
// value into a concrete date.
enum class Taken {
    SameDayEarlier,
    Yesterday,
    SameDayLastMonth,
    SameDayLastYear,
    Never,
    LaterToday,
    Tomorrow
};

struct DailyCase {
    const char* Name;
    Taken When;
    bool TutorCompleted;
    bool Offered;
};

// With the tutorial done, only an earlier moment of the same date withholds the reward. A stamp in
// the future does not block it, so a clock that was set back cannot lock the player out. An
// unfinished tutorial withholds it whatever the date.
const DailyCase DAILY_CASES[] = {
    {"SameDayEarlier", Taken::SameDayEarlier, true, false},
    {"Yesterday", Taken::Yesterday, true, true},
    {"SameDayNumberLastMonth", Taken::SameDayLastMonth, true, true},
    {"SameDayNumberLastYear", Taken::SameDayLastYear, true, true},
    {"MinimumDate", Taken::Never, true, true},
    {"LaterTodayAfterTheClockWentBack", Taken::LaterToday, true, true},
    {"Tomorrow", Taken::Tomorrow, true, true},
    {"TutorialNotDone", Taken::Yesterday, false, false},
    {"TutorialNotDoneNeverTaken", Taken::Never, false, false},
};

class MainMenuDailyTest : public MainMenuTest, public ::testing::WithParamInterface<DailyCase> {};

TEST_P(MainMenuDailyTest, OffersTheDailyRewardOncePerLocalCalendarDate) {
    // 01:30 local on 2026-12-23 while it is still the 22nd in UTC.
    eng::Clock::SetUtcNow(
        eng::DateTime::FromParts(2026, 12, 22, 22, 30, 0, eng::DateTimeKind::Utc));
    const eng::DateTime now = eng::Clock::LocalNow();
    // Guards the setup: if the offset were not applied, the local day would be 22 and the cases
    // below would test something else.
    ASSERT_EQ(23, now.Day());
    const auto local = [](int y, int m, int d, int h) {
        return eng::DateTime::FromParts(y, m, d, h, 0, 0, eng::DateTimeKind::Local, 180);
    };
    switch (GetParam().When) {
        case Taken::SameDayEarlier:
            // Midnight local on the 23rd is 21:00 UTC on the 22nd, and the Yesterday stamp, 23:00
            // local, is 20:00 UTC on that same day. Comparing UTC dates would therefore treat both
            // alike, although only the second may lead to an offer.
            record->DailyRewardDate = local(2026, 12, 23, 0);
            break;
        case Taken::Yesterday:
            // Only two and a half hours before now, yet offered: the rule is a change of date, not
            // 24 hours elapsed.
            record->DailyRewardDate = local(2026, 12, 22, 23);
            break;
        case Taken::SameDayLastMonth:
            // The day number is 23 again, as in the case a year back, so comparing the day without
            // month and year would wrongly withhold the reward.
            record->DailyRewardDate = local(2026, 11, 23, 0);
            break;
        case Taken::SameDayLastYear:
            record->DailyRewardDate = local(2025, 12, 23, 0);
            break;
        case Taken::Never:
            record->DailyRewardDate = eng::DateTime::MinValue();
            break;
        case Taken::LaterToday:
            record->DailyRewardDate = local(2026, 12, 23, 9);
            break;
        case Taken::Tomorrow:
            record->DailyRewardDate = local(2026, 12, 24, 0);
            break;
    }
    // Has to be set before OpenMenu, since the offer is decided while the menu opens.
    record->TutorCompleted = GetParam().TutorCompleted;
    OpenMenu();
    EXPECT_EQ(GetParam().Offered, daily->IsOpen);
}

// The Name field becomes part of the test name, so GoogleTest needs it to be unique and free of
// spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Dates, MainMenuDailyTest, ::testing::ValuesIn(DAILY_CASES),
                         [](const auto& info) { return std::string(info.param.Name); });

class GamePanelTest : public MenuEventsTest {
  protected:
    void SetUp() override {
        MenuEventsTest::SetUp();
        panel = &MakePanel<GamePanel>("GamePanel", UIState::Game);
        panel->_destroy = MakeButton("Destroy", *panel);
        panel->_upgrade = MakeButton("Upgrade", *panel);
        panel->_reroll = MakeButton("Reroll", *panel);
        panel->_slime = MakeButton("Slime", *panel);
        panel->_return = MakeButton("Return", *panel);
    }
    GamePanel* panel = nullptr;
};

TEST_F(GamePanelTest, BoosterButtonsCallTheirBoostersAndReturnGoesToTheMenu) {
    panel->Open().Forget();
    RunSeconds(0.6);
    // The press order differs from the order of wiring in SetUp, and the recorded list must follow
    // it, which shows that each button calls its own booster.
    for (eng::ui::Button* button :
         {panel->_slime, panel->_destroy, panel->_reroll, panel->_upgrade}) {
        ASSERT_TRUE(button->Press());
    }
    EXPECT_EQ(
        (std::vector<Booster>{Booster::Slime, Booster::Destroy, Booster::Reroll, Booster::Upgrade}),
        called);
    ASSERT_TRUE(panel->_return->Press());
    Step();
    EXPECT_EQ(std::vector<UIState>{UIState::Menu}, requested);
}

// Closing a panel that was never opened must raise no pause event. After a real opening, the close
// raises a single false at once, before the fade runs; the list holding one entry also shows that
// opening raised nothing.
TEST_F(GamePanelTest, ClosingPausesTheFieldOnlyWhenOpen) {
    panel->Close().Forget();
    RunSeconds(0.6);
    EXPECT_TRUE(paused.empty());
    panel->Open().Forget();
    RunSeconds(0.6);
    panel->Close().Forget();
    EXPECT_EQ(std::vector<bool>{false}, paused);
    RunSeconds(0.6);
    EXPECT_FALSE(Shown(*panel));
}

// The fade-in takes 0.5 seconds and the bar then fills for 3, so the menu is due at 3.5. The
// checks fall at 2.0 (bar partly filled), 3.4 (nothing requested yet) and 3.6 (full, menu
// requested). The last 1.1 seconds cover the loading screen fading out and the menu fading in.
TEST_F(MenuEventsTest, LoadingBarOpensTheMenuAfterThreeSeconds) {
    auto& loading = MakePanel<LoadingScreen>("Loading", UIState::Loading);
    loading._filledImage = eng::ui::RectTransform::Create("Bar", &loading.GetGameObject())
                               .GetGameObject()
                               .AddComponent<eng::ui::Image>();
    auto& menuPanel = MakePanel<BasePanel>("Menu", UIState::Menu);
    auto* switcher = eng::GameObject::Create("Switcher")->AddComponent<UIStateMachine>();
    switcher->_panels = {&loading, &menuPanel};
    switcher->Boot().Forget();

    RunSeconds(0.5 + 1.5);
    EXPECT_TRUE(loading.IsOpen);
    EXPECT_GT(loading._filledImage->FillAmount(), 0.3f);
    EXPECT_LT(loading._filledImage->FillAmount(), 1.0f);
    RunSeconds(1.4);
    EXPECT_TRUE(requested.empty());
    RunSeconds(0.2);
    EXPECT_FLOAT_EQ(1.0f, loading._filledImage->FillAmount());
    EXPECT_EQ(std::vector<UIState>{UIState::Menu}, requested);
    RunSeconds(1.1);
    EXPECT_FALSE(Shown(loading));
    EXPECT_TRUE(menuPanel.IsOpen);
}

}  // namespace
