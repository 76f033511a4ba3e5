/*
 * Exercises the arcade roadmap, the win panel and the shell's button layout on widgets the fixture
 * has built, mostly by reading their private fields. The roadmap tests write progress into the
 * shared player record, open the roadmap without awaiting it, and advance the field's clock so
 * that its animations can finish. The reward test pays the record and fills the win panel by hand,
 * in the order a finished level would. The layout test builds the menu and game panels on the
 * field's own canvas and compares button rectangles pair by pair.
 */
#include <cmath>
#include <string>

#include "ArcadeFixture.h"
#include "ShellPrefabs.h"
#include "menus/GamePanel.h"
#include "menus/MainMenu.h"
#include "arcade/RoadmapLevelBtn.h"
#include "arcade/LevelReward.h"
#include "arcade/WinArcadePanel.h"
#include "persistence/PlayerRecord.h"
#include "core/Random.h"
#include "ui/RectTransform.h"
#include "ui/ScrollView.h"
#include "ui/Button.h"
#include "ui/Image.h"
#include "ui/Text.h"

namespace arcade_testing {
namespace {

class PanelsTest : public ArcadeFixture {
  protected:
    // Levels are counted from zero here: Completed(23) lists 0 to 22 as done and makes 23 the
    // current one. Zero leaves the list empty with level 0 current. Call it before opening the
    // roadmap, as the tests below do.
    void Completed(int upTo) {
        Record().CompletedLevels.clear();
        for (int i = 0; i < upTo; ++i) {
            Record().CompletedLevels.push_back(i);
        }
        Record().CurrentLevel = upTo;
    }
    // Where the mascot stands, as a distance from the centre of `at`, in world units.
    float MascotOffset(const eng::Transform& at) {
        // Depth is left out, so a mascot drawn in front of or behind a dot still counts as
        // standing on it.
        const eng::Vector3 a = roadmap->_catTransform->GetTransform().Position();
        const eng::Vector3 b = at.Position();
        return std::hypot(a.x - b.x, a.y - b.y);
    }
};

TEST_F(PanelsTest, RewardsOfLevelsZeroFourTwentyTwoAndTwentyThree) {
    struct Case {
        int level;
        int coins;
        int boosters;
    };
    for (Case c : {Case{0, 50, 1}, Case{4, 140, 4}, Case{22, 160, 2}, Case{23, 170, 3}}) {
        Record().CurrentLevel = c.level;
        // Emptying the boosters makes the sum below count this reward alone. The coins are not
        // reset, which is why they are compared with the balance taken just before.
        Record().BoostersData.reset();
        const int before = Record().Coins;
        // What the session does when a level is completed: the record pays, the panel shows.
        const bool boss = GameArcade::IsBossLevel(c.level);
        const LevelReward reward = LevelReward::For(c.level, boss);
        PlayerRecord::CompleteLevel(reward.Coins, reward.Boosters);
        win->SetBoss(boss, reward);
        EXPECT_EQ(Record().Coins, before + c.coins) << c.level;
        EXPECT_EQ(win->_coinText->GetText(), std::to_string(c.coins))
            << "the reward, not the total";
        int total = 0;
        for (const auto& [name, count] : *Record().BoostersData) {
            total += count;
        }
        EXPECT_EQ(total, c.boosters) << c.level;
        // Two checks work together here: at() throws if a visible slot has a type that was not
        // granted, and the final count catches a granted type that has no visible slot.
        int shown = 0;
        for (const BoosterRewardData& slot : win->_boostersData) {
            if (slot.Object->ActiveSelf()) {
                ++shown;
                const int amount = win->GettedBoosters.at(slot.Type);
                std::string expected = "X";
                expected += std::to_string(amount);
                EXPECT_EQ(slot.CountText->GetText(), expected);
            }
        }
        EXPECT_EQ(shown, static_cast<int>(win->GettedBoosters.size()));
        EXPECT_EQ(win->_bossLvlText->ActiveSelf(), GameArcade::IsBossLevel(c.level));
    }
}

TEST_F(PanelsTest, TheRoadmapAtLevelTwentyThree) {
    Completed(23);
    roadmap->Open().Forget();
    field->Advance(1.5);
    ASSERT_EQ(roadmap->DotsPerPage(), 10);
    ASSERT_EQ(roadmap->_dots.size(), 50u);
    // 23 % 30 is 23, and 23 / 10 is 2, so the page in view is the third group of ten and starts at
    // level 20.
    EXPECT_EQ(roadmap->FirstRoadmapId, (23 % 30) / 10);
    // Ids count from zero but the labels from one, so dot 0 holds level 20 and reads "21". Dots 4
    // and 9 are the boss levels 24 and 29, and dots 0 to 2 are the completed levels 20 to 22.
    for (int i = 0; i < 10; ++i) {
        const RoadmapLevelBtn& dot = *roadmap->_dots[static_cast<std::size_t>(i)];
        EXPECT_EQ(dot.LvlNumber, 20 + i);
        EXPECT_EQ(dot._lvlNum->GetText(), std::to_string(21 + i));
        EXPECT_EQ(dot.IsBoss, i == 4 || i == 9) << i;
        EXPECT_EQ(dot.IsCompleted, i < 3) << i;
    }
    EXPECT_EQ(roadmap->_currentLvlText->GetText(), "23 lvl");
    // The mascot waits on the last completed level, 22, not on the current one.
    EXPECT_EQ(roadmap->MascotDot(), roadmap->_dots[2]);
    EXPECT_LT(MascotOffset(roadmap->_dots[2]->GetTransform()), 0.05f);
    EXPECT_EQ(roadmap->TobikStartPose, 3);
    // Two presses start one level; the mascot jumps on to the level played.
    EXPECT_TRUE(roadmap->_playNextLvl->Press());
    // The result of the second press is left unchecked, because the single start counted below is
    // what matters.
    roadmap->_playNextLvl->Press();
    field->Advance(1.5);
    EXPECT_EQ(arcadeStarts, 1);
    EXPECT_EQ(roadmap->MascotDot(), roadmap->_dots[3]);
    EXPECT_LT(MascotOffset(roadmap->_dots[3]->GetTransform()), 0.05f);
    // ViewLevel is the number shown to the player, one more than the level id 23.
    EXPECT_EQ(Session().ViewLevel, 24);
}

TEST_F(PanelsTest, TheRoadmapAtLevelTwentyScrollsToTheBottom) {
    Completed(20);
    roadmap->Open().Forget();
    field->Advance(3.0);
    // Level 20 opens a new page with none of its levels completed, so there is no dot to stand on
    // and the mascot is placed at the start point instead.
    EXPECT_EQ(roadmap->MascotDot(), nullptr);
    EXPECT_LT(MascotOffset(roadmap->_catStartPoint->GetTransform()), 0.05f);
    // A normalized position of 0 is the bottom of the scroll view. The three seconds above give
    // the scrolling time to settle and the deceleration rate time to return to its resting value.
    EXPECT_NEAR(roadmap->_scrollRect->VerticalNormalizedPosition(), 0.0f, 0.02f);
    EXPECT_FLOAT_EQ(roadmap->_scrollRect->DecelerationRate, RoadmapScreen::RESTING_DECELERATION);
}

TEST_F(PanelsTest, ACompletedBossLevelKeepsItsBossLook) {
    // Levels 0 to 25 are done and the page starts at 20, so dot 4 is the completed boss level 24
    // and dot 3 the completed ordinary level 23.
    Completed(26);
    roadmap->Open().Forget();
    field->Advance(1.0);
    const RoadmapLevelBtn& boss = *roadmap->_dots[4];
    ASSERT_EQ(boss.LvlNumber, 24);
    EXPECT_TRUE(boss.IsCompleted);
    EXPECT_TRUE(boss._bossBtn->ActiveSelf());
    EXPECT_FALSE(boss._defaultBtn->ActiveSelf());
    const RoadmapLevelBtn& done = *roadmap->_dots[3];
    EXPECT_EQ(done._defaultBtnImage->GetSprite().Name, done._completed.Name);
}

// Every shown button of a panel, as canvas rectangles.
std::vector<std::pair<std::string, eng::Rect>> Buttons(eng::GameObject& panel) {
    std::vector<eng::ui::Button*> buttons;
    panel.GetComponentsInChildren(buttons);
    std::vector<std::pair<std::string, eng::Rect>> rects;
    for (eng::ui::Button* button : buttons) {
        // A button without a RectTransform has no canvas rectangle to compare, so it is left out
        // of the list.
        if (auto* rect = button->GetGameObject().GetComponent<eng::ui::RectTransform>()) {
            rects.emplace_back(button->GetGameObject().Path(), rect->CanvasRect());
        }
    }
    return rects;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: one spanning
// x 0 to 10 and another starting at x 10 fail the test 10 < 10.
bool Overlap(const eng::Rect& a, const eng::Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height &&
           b.y < a.y + a.height;
}

TEST_F(PanelsTest, TheArcadeButtonAndTheChestSlotLeaveTheOtherButtonsFree) {
    eng::GameObject* canvas = field->World().Find("Canvas");
    ShellFeatures features;
    features.Arcade = true;
    MainMenu& menu = ShellPrefabs::Menu(canvas, features);
    GamePanel& game = ShellPrefabs::Game(canvas, features);
    menu.GetGameObject().SetActive(true);
    game.GetGameObject().SetActive(true);
    StartLevel(0);
    field->Frames(2);
    const auto menuButtons = Buttons(menu.GetGameObject());
    const eng::GameObject* arcadeButton =
        menu._roadMap != nullptr ? &menu._roadMap->GetGameObject() : nullptr;
    ASSERT_NE(arcadeButton, nullptr);
    EXPECT_TRUE(arcadeButton->ActiveInHierarchy());
    for (std::size_t i = 0; i < menuButtons.size(); ++i) {
        // Starting at i + 1 compares each pair once and keeps a button from being tested against
        // itself.
        for (std::size_t j = i + 1; j < menuButtons.size(); ++j) {
            EXPECT_FALSE(Overlap(menuButtons[i].second, menuButtons[j].second))
                << menuButtons[i].first << " and " << menuButtons[j].first;
        }
    }
    auto* slot = Session()._chestViewTransform->Owner().GetComponent<eng::ui::RectTransform>();
    ASSERT_NE(slot, nullptr);
    // A hidden slot would make the overlap checks below meaningless, so the test stops here if it
    // is not showing.
    ASSERT_TRUE(slot->GetGameObject().ActiveInHierarchy());
    for (const auto& [path, rect] : Buttons(game.GetGameObject())) {
        EXPECT_FALSE(Overlap(slot->CanvasRect(), rect)) << "the chest slot covers " << path;
    }
}

}  // namespace
}  // namespace arcade_testing
