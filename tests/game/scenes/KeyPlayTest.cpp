#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "common/BoosterEvents.h"
#include "core/GameObject.h"
#include "core/Time.h"
#include "input/InputEvents.h"
#include "merge/FieldDump.h"
#include "support/GameProcess.h"
#include "support/TempDir.h"
#include "ui/EventSystem.h"
#include "ui/Selectable.h"
#include "ui/UiQuery.h"

namespace {

using eng::KeyCode;
using eng::PadButton;

// The whole game played without a pointer: the keys and a pad as the input events bring them.
class KeyPlayTest : public ::testing::Test, protected eng::testing::GameProcess {
  protected:
    void SetUp() override {
        Options options;
        options.ToursTaken = true;
        StartGame(dataDir.Path(), options);
        ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/MainMenu"); }, 12.0));
        // The day's gift comes first; taken with the keys: the first shows the focus on its
        // button, the second presses it.
        if (RunUntil([&] { return IsOpen("Canvas/DailyReward"); }, 1.0)) {
            Key(KeyCode::Enter);
            EXPECT_EQ(FocusPath(), "Canvas/DailyReward/Card/Take");
            Key(KeyCode::Enter);
            ASSERT_TRUE(RunUntil([&] { return !IsOpen("Canvas/DailyReward"); }, 5.0));
            RunSeconds(1.0);
        }
    }
    void TearDown() override { StopGame(); }

    eng::InputEvents& Input() { return runtime->Input(); }

    void Key(KeyCode key) {
        Input().PushKeyDown(key, false);
        runtime->Frame();
        Input().PushKeyUp(key);
        runtime->Frame();
    }
    void Pad(PadButton button) {
        Input().PushPadButton(button, true);
        runtime->Frame();
        Input().PushPadButton(button, false);
        runtime->Frame();
    }

    std::string FocusPath() {
        eng::ui::Selectable* focus = eng::ui::EventSystem::Current().NavigationFocus();
        return focus != nullptr ? focus->GetGameObject().Path() : "";
    }

    // The waiting sphere's x and how many spheres are in play.
    float WaitingX() {
        const eng::Json field = FieldDump::Capture();
        for (const auto& sphere : field["spheres"]) {
            if (!sphere["dynamic"].get<bool>()) {
                return sphere["x"].get<float>();
            }
        }
        ADD_FAILURE() << "no waiting sphere in " << field.dump();
        return 0.0f;
    }
    int Dropped() {
        int count = 0;
        const eng::Json field = FieldDump::Capture();
        for (const auto& sphere : field["spheres"]) {
            count += sphere["dynamic"].get<bool>() ? 1 : 0;
        }
        return count;
    }

    void StartEndlessGame() {
        ASSERT_EQ(eng::ui::UiQuery::PressResult::Pressed,
                  eng::ui::UiQuery::PressButton("Canvas/MainMenu/Safe/Play"));
        ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/GamePanel"); }, 3.0));
        RunSeconds(1.0);  // the first sphere comes to wait
    }

    eng::testing::TempDir dataDir;
};

TEST_F(KeyPlayTest, TheMenuIsWalkedWithTheArrowsAndEnter) {
    const std::string play = "Canvas/MainMenu/Safe/Play";
    // The first key only shows where the focus is: on the control nearest the middle.
    Key(KeyCode::Down);
    EXPECT_EQ(FocusPath(), play);
    EXPECT_TRUE(eng::ui::EventSystem::Current().ShowsFocusRing());
    Key(KeyCode::Down);
    const std::string below = FocusPath();
    EXPECT_NE(below, play);
    EXPECT_NE(below, "");
    Key(KeyCode::Up);
    EXPECT_EQ(FocusPath(), play);
    // A touch hides the ring; the next key brings it back where it was without moving.
    Input().PushTouchDown({5, 5});
    runtime->Frame();
    Input().PushTouchUp({5, 5});
    runtime->Frame();
    EXPECT_FALSE(eng::ui::EventSystem::Current().ShowsFocusRing());
    Key(KeyCode::Left);
    EXPECT_EQ(FocusPath(), play);
    Key(KeyCode::Enter);
    EXPECT_TRUE(RunUntil([&] { return IsOpen("Canvas/GamePanel"); }, 3.0));
}

TEST_F(KeyPlayTest, HeldKeysAimFasterTheLongerTheyAreHeldAndStopAtTheWall) {
    StartEndlessGame();
    const float start = WaitingX();
    Input().PushKeyDown(KeyCode::Right, false);
    runtime->Frame();
    const float first = WaitingX() - start;
    RunSeconds(0.3);  // half-way up to the top speed, still short of the wall
    const float before = WaitingX();
    runtime->Frame();
    const float later = WaitingX() - before;
    EXPECT_GT(first, 0.0f);
    EXPECT_GT(later, 2.0f * first);
    RunSeconds(3.0);
    const float wall = WaitingX();
    runtime->Frame();
    EXPECT_EQ(WaitingX(), wall);  // held against the right clamp
    Input().PushKeyUp(KeyCode::Right);
    runtime->Frame();

    // A and D are the other hand's arrows; the stick leans past its dead zone.
    Input().PushKeyDown(KeyCode::A, false);
    RunSeconds(0.2);
    Input().PushKeyUp(KeyCode::A);
    runtime->Frame();
    EXPECT_LT(WaitingX(), wall);
    const float rest = WaitingX();
    Input().PushPadAxis(eng::PadAxis::LeftX, 0.2f);  // within the dead zone
    RunSeconds(0.2);
    EXPECT_EQ(WaitingX(), rest);
    Input().PushPadAxis(eng::PadAxis::LeftX, -1.0f);
    RunSeconds(0.2);
    EXPECT_LT(WaitingX(), rest);
    Input().PushPadAxis(eng::PadAxis::LeftX, 0.0f);
    runtime->Frame();
}

TEST_F(KeyPlayTest, EachDropKeyDropsTheWaitingSphereWhereItWasAimed) {
    StartEndlessGame();
    struct Case {
        const char* Name;
        std::function<void()> Drop;
    };
    const std::vector<Case> cases = {
        {"space", [&] { Key(KeyCode::Space); }},
        {"enter", [&] { Key(KeyCode::Enter); }},
        {"down", [&] { Key(KeyCode::Down); }},
        {"pad a", [&] { Pad(PadButton::South); }},
    };
    for (const Case& c : cases) {
        Input().PushKeyDown(KeyCode::D, false);
        RunSeconds(0.1);
        Input().PushKeyUp(KeyCode::D);
        runtime->Frame();
        const float aimed = WaitingX();
        const int before = Dropped();
        c.Drop();
        EXPECT_EQ(Dropped(), before + 1) << c.Name;
        // The dropped sphere leaves from where it was aimed.
        bool found = false;
        const eng::Json field = FieldDump::Capture();
        for (const auto& sphere : field["spheres"]) {
            found = found || (sphere["dynamic"].get<bool>() &&
                              std::abs(sphere["x"].get<float>() - aimed) < 0.05f);
        }
        EXPECT_TRUE(found) << c.Name;
        RunSeconds(1.0);  // the next sphere comes to wait
    }
}

TEST_F(KeyPlayTest, DigitsAndThePadsShouldersCallTheBoosters) {
    StartEndlessGame();
    std::vector<Booster> called;
    auto listener = BoosterEvents::OnCallBooster.Subscribe([&](Booster b) { called.push_back(b); });
    struct Case {
        const char* Name;
        std::function<void()> Press;
        Booster Expected;
    };
    auto trigger = [&](eng::PadAxis axis) {
        Input().PushPadAxis(axis, 1.0f);
        runtime->Frame();
        runtime->Frame();  // held: still one press
        Input().PushPadAxis(axis, 0.0f);
        runtime->Frame();
    };
    const std::vector<Case> cases = {
        {"1", [&] { Key(KeyCode::Digit1); }, Booster::Destroy},
        {"2", [&] { Key(KeyCode::Digit2); }, Booster::Upgrade},
        {"3", [&] { Key(KeyCode::Digit3); }, Booster::Reroll},
        {"4", [&] { Key(KeyCode::Digit4); }, Booster::Slime},
        {"left shoulder", [&] { Pad(PadButton::LeftShoulder); }, Booster::Destroy},
        {"right shoulder", [&] { Pad(PadButton::RightShoulder); }, Booster::Upgrade},
        {"left trigger", [&] { trigger(eng::PadAxis::LeftTrigger); }, Booster::Reroll},
        {"right trigger", [&] { trigger(eng::PadAxis::RightTrigger); }, Booster::Slime},
    };
    for (const Case& c : cases) {
        called.clear();
        c.Press();
        EXPECT_EQ(called, std::vector<Booster>{c.Expected}) << c.Name;
        RunSeconds(1.0);
        // A booster's own panel (a purchase offer) is closed the way it opened: by keys.
        for (int i = 0; i < 3 && !IsOpen("Canvas/GamePanel"); ++i) {
            Key(KeyCode::Back);
            RunSeconds(1.0);
        }
    }
    BoosterEvents::OnCallBooster.Unsubscribe(listener);
}

TEST_F(KeyPlayTest, BackOpensTheSettingsOverAGameHoldingTheGlassAndClosesTheTopPanel) {
    StartEndlessGame();
    Key(KeyCode::Back);
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/Settings"); }, 2.0));
    EXPECT_EQ(eng::Time::TimeScale(), 0.0f);
    // The glass is covered: the keys walk the settings instead of aiming and dropping.
    const float aimed = WaitingX();
    const int dropped = Dropped();
    Input().PushKeyDown(KeyCode::Right, false);
    RunSeconds(0.3);
    Input().PushKeyUp(KeyCode::Right);
    Key(KeyCode::Space);
    EXPECT_EQ(WaitingX(), aimed);
    EXPECT_EQ(Dropped(), dropped);
    Pad(PadButton::East);
    ASSERT_TRUE(
        RunUntil([&] { return !Panel("Canvas/Settings")->GetGameObject().ActiveSelf(); }, 2.0));
    RunSeconds(0.1);
    EXPECT_GT(eng::Time::TimeScale(), 0.0f);

    // From the menu, back closes the leaderboards and, with nothing over the menu, does nothing.
    ASSERT_EQ(eng::ui::UiQuery::PressResult::Pressed,
              eng::ui::UiQuery::PressButton("Canvas/GamePanel/Safe/Home"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/MainMenu"); }, 4.0));
    ASSERT_EQ(eng::ui::UiQuery::PressResult::Pressed,
              eng::ui::UiQuery::PressButton("Canvas/MainMenu/Safe/Rating"));
    ASSERT_TRUE(RunUntil([&] { return IsOpen("Canvas/RatingScreen"); }, 2.0));
    Key(KeyCode::Back);
    ASSERT_TRUE(
        RunUntil([&] { return !Panel("Canvas/RatingScreen")->GetGameObject().ActiveSelf(); }, 2.0));
    Key(KeyCode::Back);
    RunSeconds(1.0);
    EXPECT_TRUE(IsOpen("Canvas/MainMenu"));
    EXPECT_FALSE(Panel("Canvas/Settings")->GetGameObject().ActiveSelf());
}

}  // namespace
