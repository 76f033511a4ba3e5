/*
 * Checks that a focus change travels from the application to components and then to subscribed
 * listeners, and that vibration goes either to a backend or to the log. The focus test uses a
 * component that sets the time scale, so scaled time shows whether the change took effect.
 */
#include <gtest/gtest.h>

#include <vector>

#include "core/Component.h"
#include "core/GameObject.h"
#include "core/Log.h"
#include "platform/Application.h"
#include "platform/Vibration.h"
#include "support/EngineFixture.h"

namespace eng {
namespace {

// Turns focus into the time scale the way the game's start-up object does.
class FocusToTimeScale : public Component {
  public:
    void OnApplicationFocus(bool hasFocus) override {
        Time::SetTimeScale(hasFocus ? 1.0f : 0.0f);
        seen.push_back(hasFocus);
    }
    std::vector<bool> seen;
};

class ApplicationTest : public testing::EngineFixture {
  protected:
    // Both are reached through static calls, so a state or callback left by one test could
    // otherwise carry over into the next.
    void TearDown() override {
        Application::Reset();
        Vibration::Reset();
        EngineFixture::TearDown();
    }
};

TEST_F(ApplicationTest, FocusReachesComponentsThenListenersOnce) {
    auto* start = GameObject::Create("Start")->AddComponent<FocusToTimeScale>();
    std::vector<bool> events;
    Application::OnFocusChanged.Subscribe([&](bool hasFocus) {
        // Components have already applied the change when listeners hear of it.
        EXPECT_EQ(Time::TimeScale(), hasFocus ? 1.0f : 0.0f);
        events.push_back(hasFocus);
    });
    Step();

    Application::SetFocus(false);
    Application::SetFocus(false);  // a repeat changes nothing
    EXPECT_FALSE(Application::HasFocus());
    EXPECT_FALSE(world->HasFocus());
    const double frozenAt = Time::ScaledTime();
    RunSeconds(1.0);
    EXPECT_DOUBLE_EQ(Time::ScaledTime(), frozenAt);

    Application::SetFocus(true);
    RunSeconds(1.0);
    // One second at scale 1 should add about 1.0; the limit of 0.9 leaves room for frame rounding.
    EXPECT_GT(Time::ScaledTime(), frozenAt + 0.9);
    EXPECT_EQ(start->seen, (std::vector<bool>{false, true}));
    EXPECT_EQ(events, (std::vector<bool>{false, true}));
}

TEST_F(ApplicationTest, VibrationPopsThroughTheBackendOrLogs) {
    LogCapture log;
    Vibration::Init();
    Vibration::Pop();
    EXPECT_EQ(log.Count("Vibrate pop", LogLevel::Info), 1u);

    int pops = 0;
    Vibration::SetBackend([&] { ++pops; });
    Vibration::Pop();
    Vibration::Pop();
    EXPECT_EQ(pops, 2);
    // Still the one entry from before the backend was set: the two later pops went to the backend
    // alone.
    EXPECT_EQ(log.Count("Vibrate pop"), 1u);
}

}  // namespace
}  // namespace eng
