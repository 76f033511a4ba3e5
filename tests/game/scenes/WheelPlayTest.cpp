// The mouse wheel and the keys on the screens that scroll: the age wheel on a first start, the
// roadmap and the leaderboards, played through the input events as a mouse and keyboard bring them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "AgeScreenPrefab.h"
#include "core/GameObject.h"
#include "core/SettingsStore.h"
#include "input/InputEvents.h"
#include "services/FakeGameServices.h"
#include "services/Services.h"
#include "startup/AgeOption.h"
#include "startup/SnapScrolling.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "ui/Canvas.h"
#include "ui/EventSystem.h"
#include "ui/RectTransform.h"
#include "ui/ScrollView.h"
#include "ui/Selectable.h"
#include "ui/UiQuery.h"

namespace {

using eng::KeyCode;

class WheelPlayTest : public ::testing::Test, protected eng::testing::GameProcess {
  protected:
    void TearDown() override { StopGame(); }

    eng::InputEvents& Input() { return runtime->Input(); }

    // The screen point at the middle of an object's rectangle, and one canvas unit in pixels.
    eng::Vector2 ScreenMiddle(const std::string& path) {
        eng::GameObject* object = World().Find(path);
        EXPECT_NE(nullptr, object) << path;
        if (object == nullptr) {
            return {};
        }
        const eng::Rect box = object->GetComponent<eng::ui::RectTransform>()->CanvasRect();
        return CanvasOf(*object).CanvasToScreen(
            {box.x + box.width * 0.5f, box.y + box.height * 0.5f});
    }
    static eng::ui::Canvas& CanvasOf(eng::GameObject& object) {
        eng::GameObject* at = &object;
        while (at->Parent() != nullptr) {
            at = at->Parent();
        }
        return *at->GetComponent<eng::ui::Canvas>();
    }

    void Wheel(eng::Vector2 at, float notches) {
        Input().PushWheel(at, notches);
        runtime->Frame();
        RunSeconds(0.3);
    }
    void Click(eng::Vector2 at) {
        Input().PushTouchDown(at);
        runtime->Frame();
        Input().PushTouchUp(at);
        runtime->Frame();
        RunSeconds(0.3);
    }
    void Key(KeyCode key) {
        Input().PushKeyDown(key, false);
        runtime->Frame();
        Input().PushKeyUp(key);
        runtime->Frame();
        RunSeconds(0.3);
    }

    float ContentY(const std::string& viewPath) {
        eng::GameObject* view = World().Find(viewPath);
        EXPECT_NE(nullptr, view) << viewPath;
        auto* scroll = view != nullptr ? view->GetComponent<eng::ui::ScrollView>() : nullptr;
        EXPECT_NE(nullptr, scroll) << viewPath;
        return scroll != nullptr ? scroll->Content()->AnchoredPosition().y : 0.0f;
    }

    eng::testing::TempDir dataDir;
};

TEST_F(WheelPlayTest, TheAgeWheelTurnsByTheMouseWheelAClickAndTheArrows) {
    Options options;
    options.BeforeBootstrap = [] { eng::SettingsStore::Instance().DeleteKey("user_age"); };
    StartGame(dataDir.Path(), options);
    const std::string wheelPath = "AgeScreen/Card/Wheel";
    ASSERT_TRUE(RunUntil(
        [&] {
            eng::GameObject* gate = World().Find("AgeScreen");
            return gate != nullptr && gate->ActiveInHierarchy();
        },
        10.0));
    RunSeconds(1.0);
    auto* snap = World().Find(wheelPath + "/Content")->GetComponent<SnapScrolling>();
    auto age = [&] {
        AgeOption* option = snap->GetCurrentElement();
        return option != nullptr ? option->Age : -1;
    };
    ASSERT_EQ(0, age());  // the head entry: no age yet
    const eng::Vector2 middle = ScreenMiddle(wheelPath);

    // Towards the player turns down the column, one age a notch; away turns back up.
    Wheel(middle, -3.0f);
    EXPECT_EQ(97, age());
    Wheel(middle, 1.0f);
    EXPECT_EQ(98, age());
    // Half notches add up to a whole one.
    Wheel(middle, -0.5f);
    EXPECT_EQ(98, age());
    Wheel(middle, -0.5f);
    EXPECT_EQ(97, age());
    // Past the head entry it stays there.
    Wheel(middle, 10.0f);
    EXPECT_EQ(0, age());

    // A click on the entry two above the band brings it under the band.
    const float entry =
        AgeScreenPrefab::ENTRY_HEIGHT * CanvasOf(*World().Find(wheelPath)).ScaleFactor();
    Click({middle.x, middle.y - 2.0f * entry});
    EXPECT_EQ(98, age());

    // The first key shows the focus, on the wheel; then the arrows turn it instead of walking
    // away.
    Key(KeyCode::Down);
    ASSERT_NE(nullptr, eng::ui::EventSystem::Current().NavigationFocus());
    EXPECT_EQ(World().Find(wheelPath),
              &eng::ui::EventSystem::Current().NavigationFocus()->GetGameObject());
    EXPECT_EQ(98, age());
    Key(KeyCode::Down);
    EXPECT_EQ(97, age());
    Key(KeyCode::Up);
    Key(KeyCode::Up);
    EXPECT_EQ(99, age());
}

TEST_F(WheelPlayTest, TheWheelScrollsTheRoadmapAndTheLeaderboardsWithinTheirEdges) {
    Options options;
    options.ToursTaken = true;
    options.BeforeBootstrap = [] {
        // A board longer than its view: ten players and this one.
        auto services = std::make_unique<eng::FakeGameServices>();
        services->SignedIn = true;
        services->Boards = {{"Score"}, {"ScoreDaily"}};
        eng::LeaderboardScores scores;
        for (int i = 1; i <= 10; ++i) {
            eng::LeaderboardScore score;
            score.PlayerId = std::to_string(i);
            score.PlayerName = score.PlayerId;
            score.PlayerName.insert(0, "Player ");
            score.Value = 1000 - i * 10;
            score.Rank = i;
            scores.Scores.push_back(score);
        }
        eng::LeaderboardScore mine;
        mine.PlayerId = "fake-player";
        mine.PlayerName = "Tester";
        mine.Value = 5;
        mine.Rank = 40;
        scores.PlayerScore = mine;
        services->Scores[{"Score", eng::LeaderboardTimeScope::AllTime}] = scores;
        eng::Services::SetGameServices(std::move(services));
    };
    StartGame(dataDir.Path(), options);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/MainMenu"); }, 12.0));
    if (RunUntil([&] { return IsOpen("Canvas/DailyReward"); }, 1.0)) {
        ASSERT_EQ(eng::ui::UiQuery::PressResult::Pressed,
                  eng::ui::UiQuery::PressButton("Canvas/DailyReward/Card/Take"));
        ASSERT_TRUE(RunUntil([&] { return !IsOpen("Canvas/DailyReward"); }, 5.0));
    }

    ASSERT_EQ(eng::ui::UiQuery::PressResult::Pressed,
              eng::ui::UiQuery::PressButton("Canvas/MainMenu/Safe/Rating"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/RatingScreen"); }, 2.0));
    RunSeconds(1.0);
    const std::string board = "Canvas/RatingScreen/Card/Boards/AllTimeBoard";
    const eng::Vector2 boardMiddle = ScreenMiddle(board);
    const float top = ContentY(board);
    Wheel(boardMiddle, -1.0f);  // towards the player: further down the board
    const float lower = ContentY(board);
    EXPECT_GT(lower, top);
    Wheel(boardMiddle, -5.0f);  // held at the board's end
    EXPECT_NEAR(ContentY(board), lower, 0.5f);
    Wheel(boardMiddle, 5.0f);
    EXPECT_NEAR(ContentY(board), top, 0.5f);
    // Beside the board the wheel scrolls nothing.
    Wheel({2.0f, 2.0f}, -1.0f);
    EXPECT_NEAR(ContentY(board), top, 0.5f);
    ASSERT_EQ(eng::ui::UiQuery::PressResult::Pressed,
              eng::ui::UiQuery::PressButton("Canvas/RatingScreen/Card/Close"));
    ASSERT_TRUE(
        RunUntil([&] { return !Panel("Canvas/RatingScreen")->GetGameObject().ActiveSelf(); }, 2.0));

    ASSERT_EQ(eng::ui::UiQuery::PressResult::Pressed,
              eng::ui::UiQuery::PressButton("Canvas/MainMenu/Safe/PlayArcade"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/Roadmap"); }, 4.0));
    RunSeconds(2.0);
    const std::string roadmap = "Canvas/Roadmap/Scroll";
    const eng::Vector2 mapMiddle = ScreenMiddle(roadmap);
    const float before = ContentY(roadmap);
    Wheel(mapMiddle, 1.0f);  // away from the player: up the road
    const float up = ContentY(roadmap);
    EXPECT_NE(up, before);
    Wheel(mapMiddle, -1.0f);
    EXPECT_NEAR(ContentY(roadmap), before, 1.0f);
    // The road starts at the bottom of the screen: further towards the player it stays.
    Wheel(mapMiddle, -1.0f);
    EXPECT_NEAR(ContentY(roadmap), before, 1.0f);
}

}  // namespace
