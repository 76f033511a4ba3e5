/*
 * Drives the age wheel and its apply button through simulated frames and checks which age is
 * centred, stored and announced. Build creates the screen and fills the shared pointers; the
 * content is then placed directly, and stepping lets the wheel settle before its position and
 * current entry are read. ApplyUserAge takes the centred age, makes it available through
 * TryGetUserAge and announces it to the subscribers of OnApplyUserAge. The event and the settings
 * outlive a single screen, so the fixture resets them between tests.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "startup/AgeOption.h"
#include "startup/NeutralAgeScreenManager.h"
#include "startup/SnapScrolling.h"
#include "core/GameObject.h"
#include "core/SettingsStore.h"
#include "support/EngineFixture.h"
#include "ui/Button.h"
#include "ui/Canvas.h"
#include "ui/RectTransform.h"
#include "ui/ScrollView.h"

namespace {

constexpr float ENTRY = 100.0f;
// Distance between neighbouring entries: 100 units of height plus a gap of 5, so entry n is
// centred at -105 * n.
constexpr float STEP = ENTRY + 5.0f;

class AgeGateTest : public eng::testing::EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        eng::SettingsStore::Instance().Open({});
    }
    void TearDown() override {
        // The event is static and a handler here captures a local vector by reference, so one left
        // subscribed could write to a dead object later.
        NeutralAgeScreenManager::OnApplyUserAge.Clear();
        EngineFixture::TearDown();
        eng::SettingsStore::Instance().Open({});
    }

    static AgeOption* Entry(eng::GameObject* parent) {
        eng::ui::RectDef def;
        def.SizeDelta = {400, ENTRY};
        return eng::ui::RectTransform::Create("Entry", parent, def)
            .GetGameObject()
            .AddComponent<AgeOption>();
    }

    NeutralAgeScreenManager* Build() {
        eng::GameObject* root =
            &eng::ui::RectTransform::Create("AgeScreen", nullptr).GetGameObject();
        // Stays inactive while it is put together, so the components become active with their
        // wheel, button and templates already set.
        root->SetActive(false);
        root->AddComponent<eng::ui::Canvas>();
        eng::GameObject* view = &eng::ui::RectTransform::Create("Wheel", root).GetGameObject();
        scroll = view->AddComponent<eng::ui::ScrollView>();
        scroll->Movement = eng::ui::MovementType::Unrestricted;
        content = &eng::ui::RectTransform::Create("Content", view);
        scroll->SetContent(content);
        wheel = content->GetGameObject().AddComponent<SnapScrolling>();
        wheel->_scrollRect = scroll;
        wheel->_ageTemplateHeight = ENTRY;
        wheel->_headTemplate = Entry;
        wheel->_ageTemplate = Entry;
        wheel->_closingTemplate = Entry;
        apply = eng::ui::RectTransform::Create("Apply", root)
                    .GetGameObject()
                    .AddComponent<eng::ui::Button>();
        auto* manager = root->AddComponent<NeutralAgeScreenManager>();
        manager->_snapScrollingAge = wheel;
        manager->_applyButton = apply;
        root->SetActive(true);
        return manager;
    }

    // Puts the wheel's content at the place that centres the entry of `age`, plus an offset.
    void MoveTo(int age, float offset = 0.0f) {
        // Ages count down from index 1, so the index is 100 - age: age 12 is index 88 at -9240.
        // The head entry at index 0 has Age 0 and does not follow this formula.
        content->SetAnchoredPosition({0.0f, -static_cast<float>(100 - age) * STEP + offset});
    }
    float Y() { return content->AnchoredPosition().y; }

    eng::ui::ScrollView* scroll = nullptr;
    eng::ui::RectTransform* content = nullptr;
    SnapScrolling* wheel = nullptr;
    eng::ui::Button* apply = nullptr;
};

TEST_F(AgeGateTest, TheWheelHoldsTheHeadEntryThenAges99To1) {
    Build();
    // Starts at -1 so that the check for 0 shows that a failed lookup still writes its output.
    int age = -1;
    EXPECT_FALSE(NeutralAgeScreenManager::TryGetUserAge(age));
    EXPECT_EQ(0, age);
    const std::vector<eng::Vector2>& positions = wheel->PanelPositions();
    ASSERT_EQ(100u, positions.size());
    EXPECT_FLOAT_EQ(0.0f, positions[0].y);
    EXPECT_FLOAT_EQ(-STEP, positions[1].y);
    EXPECT_FLOAT_EQ(-99.0f * STEP, positions[99].y);
    EXPECT_EQ(0, wheel->GetCurrentElement()->Age);
    EXPECT_FALSE(apply->Interactable());
}

TEST_F(AgeGateTest, SlowTheWheelEasesOntoTheNearestAgeAndAFlingCoasts) {
    Build();
    // 30 units are less than half a step (52.5), so 12 stays the nearest age.
    MoveTo(12, 30.0f);
    Step(3);
    EXPECT_EQ(12, wheel->GetCurrentElement()->Age);
    EXPECT_TRUE(apply->Interactable());
    RunSeconds(15.0);
    EXPECT_NEAR(-88.0f * STEP, Y(), 0.5f);

    // Faster than 400 units a second: no snapping while it coasts.
    MoveTo(50, 20.0f);
    scroll->Inertia = true;
    scroll->SetVelocity({0.0f, -3000.0f});
    // The content starts 20 units above the place of age 50, so moving more than 20 down means it
    // passed that entry instead of easing onto it.
    const float before = Y();
    Step();
    EXPECT_LT(Y(), before - 20.0f);
    RunSeconds(20.0);
    // Slowed down, it rests exactly on an entry.
    const float rest = Y() / -STEP;
    EXPECT_NEAR(std::round(rest), rest, 0.02f);
    EXPECT_EQ(100 - static_cast<int>(std::round(rest)), wheel->GetCurrentElement()->Age);
}

TEST_F(AgeGateTest, ReleasedPastEitherEndTheWheelDoesNotCoastAndEasesBack) {
    Build();
    struct Case {
        float y;
        float rest;
        int age;
    };
    // The cases start 300 units outside either end. The same upward velocity leads further out in
    // the first and back inward in the second, and inertia must be cut in both.
    for (const Case& c : {Case{300.0f, 0.0f, 0}, Case{-99.0f * STEP - 300.0f, -99.0f * STEP, 1}}) {
        content->SetAnchoredPosition({0.0f, c.y});
        scroll->Inertia = true;
        scroll->SetVelocity({0.0f, 2000.0f});
        Step(3);
        EXPECT_FALSE(scroll->Inertia);
        RunSeconds(15.0);
        EXPECT_NEAR(c.rest, Y(), 0.5f);
        EXPECT_EQ(c.age, wheel->GetCurrentElement()->Age);
    }
}

TEST_F(AgeGateTest, ApplyStoresAnnouncesAndRemovesTheScreenButNotOnTheHeadEntry) {
    NeutralAgeScreenManager* manager = Build();
    std::vector<int> announced;
    NeutralAgeScreenManager::OnApplyUserAge.Subscribe([&](int age) { announced.push_back(age); });
    manager->ApplyUserAge();
    Step();
    EXPECT_TRUE(announced.empty());
    EXPECT_FALSE(NeutralAgeScreenManager::IsAgeReady());
    ASSERT_NE(nullptr, world->Find("AgeScreen"));

    MoveTo(12);
    Step(3);
    manager->ApplyUserAge();
    Step();
    EXPECT_EQ(std::vector<int>{12}, announced);
    int age = 0;
    EXPECT_TRUE(NeutralAgeScreenManager::TryGetUserAge(age));
    EXPECT_EQ(12, age);
    EXPECT_EQ(nullptr, world->Find("AgeScreen"));

    // Every later start: the screen removes itself when created.
    Build();
    Step();
    EXPECT_EQ(nullptr, world->Find("AgeScreen"));
}

}  // namespace
